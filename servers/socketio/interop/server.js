// A released Socket.IO server (2.x, or 4.x with Engine.IO 3 allowed) that answers the same
// commands as the reference server: prints "listening on <port>", echoes ["message", data], and
// takes {"cmd": "disconnect" | "drop"}. Runs until SIGTERM.
//   node server.js --release 2|4 [--ping-interval MS] [--ping-timeout MS] [--cert PEM --key PEM]
'use strict';
const fs = require('fs');
const http = require('http');
const https = require('https');

const args = { release: '4', 'ping-interval': '25000', 'ping-timeout': '20000' };
for (let i = 2; i + 1 < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];

const server = args.cert
  ? https.createServer({ cert: fs.readFileSync(args.cert), key: fs.readFileSync(args.key) })
  : http.createServer();
const options = {
  pingInterval: Number(args['ping-interval']),
  pingTimeout: Number(args['ping-timeout']),
  transports: ['websocket'],
};
let io;
if (args.release === '2') {
  io = require('socket.io-v2')(server, options);
} else {
  const { Server } = require('socket.io-v4');
  io = new Server(server, { ...options, allowEIO3: true });
}

io.on('connection', (socket) => {
  socket.on('message', (data) => {
    const cmd = data && typeof data === 'object' ? data.cmd : undefined;
    if (cmd === 'disconnect') socket.disconnect(true);
    else if (cmd === 'drop') socket.conn.transport.socket._socket.destroy();
    else if (cmd === undefined) socket.emit('message', data);
  });
});

server.listen(0, '127.0.0.1', () => {
  process.stdout.write(`listening on ${server.address().port}\n`);
});
process.on('SIGTERM', () => process.exit(0));
