#pragma once
// A loopback TCP port held for one test. Bound only, a connection to it is refused; listening,
// the kernel completes the handshake but nothing ever answers. Port() is 0 when binding failed.
namespace TestSupport {

class LoopbackPort {
public:
    enum class Mode { Refusing, Silent };
    explicit LoopbackPort(Mode mode);
    ~LoopbackPort();
    LoopbackPort(const LoopbackPort&) = delete;
    LoopbackPort& operator=(const LoopbackPort&) = delete;

    int Port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

} // namespace TestSupport
