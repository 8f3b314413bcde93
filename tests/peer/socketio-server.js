#!/usr/bin/env node
// A real socket.io server for the client's tests. Prints "READY <port>" once it listens.
//
//   node socketio-server.js --port 0 [--eio3] [--tls cert.pem key.pem] [--ping interval timeout] [--raw]
//
// The connected client drives it with "cmd" events ({op: ...}):
//   emit   {event, args}            emit the event back with these arguments
//   burst  {event, count}           emit the event count times with 0..count-1
//   query  {}                       emit "query" with the request address and parsed query
//   drop   {refuse}                 close the transport; refuse the next `refuse` connections
//   kick   {}                       disconnect the client from the server side ("io server disconnect")
//   refuse {count}                  refuse the next `count` connections at the WebSocket upgrade
//   raw    {frames, binary}         write these text frames (and binary frames of these sizes) as they are
//   binary {}                       emit "bin" with a binary attachment
//   ack    {}                       emit "withAck" asking the client for an ack
//   big    {bytes}                  emit "big" with a string of that many bytes
// Each connection prints "CONNECTION <n>", each refusal "REFUSED", each end "DISCONNECT <reason>".
//
// --raw replaces socket.io by a bare WebSocket server on /socket.io/ that writes the text frames
// listed in the connection's "frames" query parameter (a JSON array) and prints "RAW <frame>" for
// every frame it receives. With "stallClose" in the query it never answers the client's closing
// handshake and prints "CLOSE UNANSWERED" instead; "ENDED" when the connection is gone.
"use strict";
const fs = require("fs");
const http = require("http");
const https = require("https");

const args = process.argv.slice(2);
const option = (name, count = 1) => {
  const i = args.indexOf(name);
  return i < 0 ? null : args.slice(i + 1, i + 1 + count);
};
const port = Number((option("--port") || ["0"])[0]);
const tls = option("--tls", 2);
const ping = option("--ping", 2);

const server = tls
  ? https.createServer({ cert: fs.readFileSync(tls[0]), key: fs.readFileSync(tls[1]) })
  : http.createServer();
server.on("request", (req, res) => {
  if (!req.url.startsWith("/socket.io/")) {
    res.writeHead(404).end();
  }
});

let connections = 0;
let refuseLeft = 0;

if (args.includes("--raw")) {
  const { WebSocketServer } = require("ws");
  const wss = new WebSocketServer({ server, path: "/socket.io/" });
  wss.on("connection", (ws, req) => {
    console.log(`CONNECTION ${++connections}`);
    ws.on("message", (data, isBinary) => console.log(`RAW ${isBinary ? "<binary>" : data.toString()}`));
    const query = new URL(req.url, "http://localhost").searchParams;
    if (query.has("stallClose")) {
      // The WebSocket answers a close frame by calling its own close().
      ws.close = () => console.log("CLOSE UNANSWERED");
    }
    ws.on("close", () => console.log("ENDED"));
    const frames = query.get("frames");
    for (const frame of frames ? JSON.parse(frames) : []) ws.send(frame);
  });
} else {
  const { Server } = require("socket.io");
  const io = new Server(server, {
    allowEIO3: args.includes("--eio3"),
    transports: ["websocket"],
    pingInterval: ping ? Number(ping[0]) : 25000,
    pingTimeout: ping ? Number(ping[1]) : 20000,
    allowRequest: (req, callback) => {
      if (refuseLeft > 0) {
        refuseLeft--;
        console.log("REFUSED");
        return callback("refused for the test", false);
      }
      callback(null, true);
    },
  });

  io.on("connection", (socket) => {
    console.log(`CONNECTION ${++connections}`);
    socket.on("disconnect", (reason) => console.log(`DISCONNECT ${reason}`));
    socket.on("cmd", (cmd) => {
      switch (cmd.op) {
        case "emit":
          socket.emit(cmd.event, ...(cmd.args || []));
          break;
        case "burst":
          for (let i = 0; i < cmd.count; i++) socket.emit(cmd.event, i);
          break;
        case "query":
          socket.emit("query", { url: socket.request.url, query: socket.handshake.query });
          break;
        case "drop":
          refuseLeft = cmd.refuse || 0;
          socket.conn.close();
          break;
        case "kick":
          socket.disconnect(true);
          break;
        case "refuse":
          refuseLeft = cmd.count || 0;
          break;
        case "raw": {
          const ws = socket.conn.transport.socket;
          for (const frame of cmd.frames || []) ws.send(frame);
          for (const size of cmd.binary || []) ws.send(Buffer.alloc(size, 7));
          break;
        }
        case "binary":
          socket.emit("bin", Buffer.from([1, 2, 3]));
          break;
        case "ack":
          socket.emit("withAck", 1, () => {});
          break;
        case "big":
          socket.emit("big", "x".repeat(cmd.bytes));
          break;
        default:
          console.log(`UNKNOWN ${JSON.stringify(cmd)}`);
      }
    });
  });
}

server.listen(port, "127.0.0.1", () => {
  console.log(`READY ${server.address().port}`);
});
process.on("SIGTERM", () => process.exit(0));
