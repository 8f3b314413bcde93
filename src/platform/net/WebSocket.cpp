/*
 * Implements one WebSocket client connection over plain TCP or TLS as a chain of asynchronous
 * steps. Open starts the chain: resolve, connect, TLS where used, then the WebSocket handshake;
 * after that one read and at most one write are pending at a time, each starting the next. Every
 * step holds a shared pointer to the object and returns early once live_ is false, which is how
 * Close, Abort and Fail stop the chain. There is no lock, so calls from outside must not overlap
 * the handlers of the io_context.
 */
#include "platform/net/WebSocket.h"

#include <deque>
#include <optional>
#include <utility>

#include <boost/asio/ip/address.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

namespace Platform::Net {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace ssl = boost::asio::ssl;
namespace websocket = boost::beast::websocket;
using tcp = boost::asio::ip::tcp;

using PlainStream = websocket::stream<beast::tcp_stream>;
using SecureStream = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;

// Decides how the certificate is checked: literal IPv4 and IPv6 addresses parse here, host names
// do not.
bool IsAddress(const std::string& host) {
    boost::system::error_code ec;
    asio::ip::make_address(host, ec);
    return !ec;
}

// Closed means that the other side ended the connection, even without a closing handshake.
// Everything else, such as a timeout or a frame over the limit, is an Error.
WebSocket::CloseKind KindOf(const boost::system::error_code& ec) {
    if (ec == websocket::error::closed || ec == asio::error::eof || ec == asio::error::connection_reset ||
        ec == ssl::error::stream_truncated)
        return WebSocket::CloseKind::Closed;
    return WebSocket::CloseKind::Error;
}

template <class Stream>
class WebSocketImpl final : public WebSocket, public std::enable_shared_from_this<WebSocketImpl<Stream>> {
public:
    static constexpr bool kSecure = std::is_same_v<Stream, SecureStream>;

    WebSocketImpl(asio::io_context& io, Settings settings, Callbacks callbacks)
        : settings_(std::move(settings)), callbacks_(std::move(callbacks)), resolver_(io) {
        // The context is set up completely before ws_ is built, because an OpenSSL connection
        // takes over the context's settings when it is created. A failure to load certificates is
        // kept in tlsError_ until Open can report it.
        if constexpr (kSecure) {
            tls_.emplace(ssl::context::tls_client);
            tls_->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 |
                              ssl::context::no_sslv3 | ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1);
            tls_->set_verify_mode(ssl::verify_peer);
            if (settings_.CaFile.empty())
                tls_->set_default_verify_paths(tlsError_);
            else
                tls_->load_verify_file(settings_.CaFile, tlsError_);
            ws_.emplace(io, *tls_);
        } else {
            ws_.emplace(io);
        }
    }

    void Open() override {
        if (started_) return;
        started_ = true;
        if (tlsError_) {
            auto self = this->shared_from_this();
            // Posted rather than called, so that OnClosed does not run while the caller is still
            // inside Open.
            asio::post(resolver_.get_executor(), [self] { self->Fail(self->tlsError_, "trusted certificates"); });
            return;
        }
        resolver_.async_resolve(settings_.Host, std::to_string(settings_.Port),
                                [self = this->shared_from_this()](auto ec, auto results) {
                                    self->OnResolved(ec, std::move(results));
                                });
    }

    // Text sent before the handshake is done waits in the queue, and OnHandshake starts writing
    // it. Once the socket is closing or has failed, text is dropped.
    void Send(std::string text) override {
        if (!live_) return;
        queue_.push_back(std::move(text));
        if (open_ && !writing_) WriteNext();
    }

    // Stops the callbacks at once but still sends what is queued. Before the handshake is done it
    // drops the connection; with a write pending, OnWritten starts the closing handshake once the
    // queue is empty; otherwise it starts here. When the socket is no longer live, closed runs
    // before Close returns.
    void Close(std::function<void()> closed) override {
        if (!live_) {
            if (closed) closed();
            return;
        }
        live_ = false;
        closed_ = std::move(closed);
        closing_ = true;
        if (!open_) {
            Drop();
        } else if (!writing_) {
            CloseHandshake();
        }
    }

    // Drops queued text and reports nothing through OnClosed; a closed handler left by an earlier
    // Close still runs, from Drop.
    void Abort() override {
        live_ = false;
        Drop();
    }

private:
    void OnResolved(boost::system::error_code ec, tcp::resolver::results_type results) {
        if (!live_) return;
        if (ec) return Fail(ec, "resolve");
        // This one deadline covers both the TCP connect and the TLS handshake; it is not set anew
        // between them.
        beast::get_lowest_layer(*ws_).expires_after(settings_.HandshakeTimeout);
        beast::get_lowest_layer(*ws_).async_connect(
            results, [self = this->shared_from_this()](auto ec, const auto&) { self->OnConnected(ec); });
    }

    void OnConnected(boost::system::error_code ec) {
        if (!live_) return;
        if (ec) return Fail(ec, "connect");
        // Frames are small and each waits for an answer (a pong, the closing handshake): without
        // this, the kernel holds a frame back until the last one is acknowledged.
        beast::get_lowest_layer(*ws_).socket().set_option(tcp::no_delay(true), ec);
        if (ec) return Fail(ec, "connect");
        if constexpr (kSecure) {
            auto& tls = ws_->next_layer();
            SSL* handle = tls.native_handle();
            // OpenSSL checks the name itself, so that a mismatch has its own verify result.
            if (IsAddress(settings_.Host)) {
                // An address is compared with the certificate's IP entries. No server name is sent
                // for it, since that TLS extension carries host names only.
                if (!X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(handle), settings_.Host.c_str()))
                    return Fail(asio::error::invalid_argument, "TLS server address");
            } else if (!SSL_set_tlsext_host_name(handle, settings_.Host.c_str()) ||
                       !SSL_set1_host(handle, settings_.Host.c_str())) {
                return Fail(asio::error::invalid_argument, "TLS server name");
            }
            // The expected name or address must be set before this call, because the certificate
            // is verified during the handshake.
            tls.async_handshake(ssl::stream_base::client,
                                [self = this->shared_from_this()](auto ec) { self->OnTlsDone(ec); });
        } else {
            OnTlsDone({});
        }
    }

    void OnTlsDone(boost::system::error_code ec) {
        if (!live_) return;
        if (ec) {
            if constexpr (kSecure) {
                // OpenSSL's error only says that verification failed; its verify result says why.
                long result = SSL_get_verify_result(ws_->next_layer().native_handle());
                if (result != X509_V_OK)
                    return Fail(ec, "TLS handshake", std::string("certificate verify failed: ") +
                                                         X509_verify_cert_error_string(result));
            }
            return Fail(ec, "TLS handshake");
        }
        // The WebSocket stream keeps its own time limits from here on.
        beast::get_lowest_layer(*ws_).expires_never();
        // The first limit bounds the opening and the closing handshake. There is no idle limit and
        // no automatic ping, so noticing a silent server is up to the caller.
        websocket::stream_base::timeout limits{settings_.HandshakeTimeout, websocket::stream_base::none(), false};
        ws_->set_option(limits);
        ws_->read_message_max(settings_.MaxFrameBytes);
        // The Host header needs brackets around an IPv6 address: "::1" with port 8443 becomes
        // "[::1]:8443".
        std::string host = settings_.Host.find(':') != std::string::npos ? "[" + settings_.Host + "]" : settings_.Host;
        ws_->async_handshake(host + ":" + std::to_string(settings_.Port), settings_.Target,
                             [self = this->shared_from_this()](auto ec) { self->OnHandshake(ec); });
    }

    void OnHandshake(boost::system::error_code ec) {
        if (!live_) return;
        if (ec) return Fail(ec, "WebSocket handshake");
        // Set before OnOpen, so that a Send from inside that handler starts writing at once. The
        // writing_ test below then keeps a second write from starting beside it.
        open_ = true;
        if (callbacks_.OnOpen) callbacks_.OnOpen();
        // OnOpen may have called Close or Abort.
        if (!live_) return;
        ReadNext();
        if (!queue_.empty() && !writing_) WriteNext();
    }

    void ReadNext() {
        ws_->async_read(buffer_, [self = this->shared_from_this()](auto ec, std::size_t bytes) {
            self->OnRead(ec, bytes);
        });
    }

    void OnRead(boost::system::error_code ec, std::size_t bytes) {
        if (!live_) return;
        if (ec) return Fail(ec, "read");
        if (ws_->got_text()) {
            std::string text = beast::buffers_to_string(buffer_.data());
            // The message is copied out and the buffer emptied before the callback; otherwise the
            // next message would be appended to this one.
            buffer_.consume(buffer_.size());
            if (callbacks_.OnText) callbacks_.OnText(std::move(text));
        } else {
            buffer_.consume(buffer_.size());
            if (callbacks_.OnBinary) callbacks_.OnBinary(bytes);
        }
        // The callback may have closed the socket. If not, this keeps the reading going.
        if (live_) ReadNext();
    }

    void WriteNext() {
        writing_ = true;
        ws_->text(true);
        // The write only refers to the string's memory, so the text stays at the front of the
        // queue until OnWritten. A deque leaves its elements in place when Send appends more.
        ws_->async_write(asio::buffer(queue_.front()),
                         [self = this->shared_from_this()](auto ec, std::size_t) { self->OnWritten(ec); });
    }

    void OnWritten(boost::system::error_code ec) {
        writing_ = false;
        if (ec) {
            // When a write fails during Close there is nothing to report, but Drop must still run
            // the waiting closed handler.
            if (live_) Fail(ec, "write");
            else Drop();
            return;
        }
        queue_.pop_front();
        if (!queue_.empty()) {
            WriteNext();
        } else if (closing_) {
            CloseHandshake();
        }
    }

    // Drop follows whatever the result, so an unanswered or failed closing handshake also reaches
    // the closed handler.
    void CloseHandshake() {
        if (closeStarted_) return;
        closeStarted_ = true;
        ws_->async_close(websocket::close_code::normal,
                         [self = this->shared_from_this()](auto) { self->Drop(); });
    }

    // Only the first failure is reported, as live_ is cleared before anything else. The connection
    // is already dropped when OnClosed runs. A message over the limit gives the kind Error and the
    // text "read: a frame over the size limit".
    void Fail(boost::system::error_code ec, const char* stage, std::string cause = {}) {
        if (!live_) return;
        live_ = false;
        Drop();
        if (cause.empty()) cause = ec == websocket::error::message_too_big ? "a frame over the size limit" : ec.message();
        if (callbacks_.OnClosed) callbacks_.OnClosed(KindOf(ec), std::string(stage) + ": " + cause);
    }

    // Closing the socket makes pending operations finish with an error, and their handlers then
    // find live_ false. It may run more than once: the exchange empties closed_ first, so that
    // handler runs a single time.
    void Drop() {
        resolver_.cancel();
        boost::system::error_code ignored;
        beast::get_lowest_layer(*ws_).socket().close(ignored);
        if (auto closed = std::exchange(closed_, nullptr)) closed();
    }

    Settings settings_;
    Callbacks callbacks_;
    tcp::resolver resolver_;
    // Stays empty for a plain connection. Declared before ws_, so it outlives the stream built on
    // it.
    std::optional<ssl::context> tls_;
    boost::system::error_code tlsError_;
    std::optional<Stream> ws_;
    beast::flat_buffer buffer_;
    // While writing_ is true, the front element is the text being sent.
    std::deque<std::string> queue_;
    std::function<void()> closed_;
    bool started_ = false;
    // True from construction until the first Close, Abort or failure, and never set again: an
    // object serves one connection.
    bool live_ = true;
    bool open_ = false;
    bool writing_ = false;
    bool closing_ = false;
    bool closeStarted_ = false;
};

} // namespace

// Turns the run-time Secure setting into one of the two stream types. The object must be held by a
// shared pointer, since Open calls shared_from_this.
std::shared_ptr<WebSocket> WebSocket::Create(asio::io_context& io, Settings settings, Callbacks callbacks) {
    if (settings.Secure)
        return std::make_shared<WebSocketImpl<SecureStream>>(io, std::move(settings), std::move(callbacks));
    return std::make_shared<WebSocketImpl<PlainStream>>(io, std::move(settings), std::move(callbacks));
}

} // namespace Platform::Net
