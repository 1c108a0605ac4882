// Serves a static folder on 127.0.0.1 only, compressed as a web host would (gzip where
// the browser takes it), with the types a browser needs for wasm and the app manifest.
//   node web/serve.js FOLDER [PORT]      (PORT 0: any free one; the address is printed)
"use strict";
const fs = require("fs");
const http = require("http");
const path = require("path");
const zlib = require("zlib");

const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".json": "application/json", ".webmanifest": "application/manifest+json",
  ".png": "image/png", ".ico": "image/x-icon",
};
const COMPRESS = new Set([".html", ".js", ".wasm", ".data", ".json", ".webmanifest"]);

// `options.delay(path)`: milliseconds to hold a file's answer back (tests: a slow line).
function serve(root, port, host = "127.0.0.1", options = {}) {
  root = path.resolve(root);
  const gzipped = new Map();  // path -> [mtimeMs, bytes]
  const server = http.createServer((req, res) => {
    if (req.method !== "GET" && req.method !== "HEAD") {
      res.writeHead(405).end();
      return;
    }
    let rel;
    try {
      rel = decodeURIComponent(new URL(req.url, "http://localhost").pathname);
    } catch (e) {
      res.writeHead(400).end();
      return;
    }
    if (rel.endsWith("/")) rel += "index.html";
    // Nothing outside the folder, whatever the address says.
    const file = path.resolve(root, "." + path.posix.normalize("/" + rel));
    if (file !== root && !file.startsWith(root + path.sep)) {
      res.writeHead(404).end();
      return;
    }
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) {
        res.writeHead(404, { "Content-Type": "text/plain" }).end("not found");
        return;
      }
      const ext = path.extname(file);
      const headers = { "Content-Type": TYPES[ext] || "application/octet-stream", "Cache-Control": "no-cache" };
      let body = fs.readFileSync(file);
      if (COMPRESS.has(ext) && /\bgzip\b/.test(req.headers["accept-encoding"] || "")) {
        const hit = gzipped.get(file);
        if (hit && hit[0] === st.mtimeMs) {
          body = hit[1];
        } else {
          body = zlib.gzipSync(body, { level: 6 });
          gzipped.set(file, [st.mtimeMs, body]);
        }
        headers["Content-Encoding"] = "gzip";
        headers["Vary"] = "Accept-Encoding";
      }
      headers["Content-Length"] = body.length;
      const answer = () => {
        res.writeHead(200, headers);
        res.end(req.method === "HEAD" ? undefined : body);
      };
      const wait = options.delay ? options.delay(rel) : 0;
      if (wait > 0) setTimeout(answer, wait);
      else answer();
    });
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, host, () => resolve(server));
  });
}

module.exports = { serve };

if (require.main === module) {
  const [folder, portText] = process.argv.slice(2);
  if (!folder) {
    console.error("usage: node web/serve.js FOLDER [PORT]");
    process.exit(2);
  }
  serve(folder, Number(portText || 8080)).then((server) => {
    const { port } = server.address();
    console.log("Mivolune Hall is served at http://127.0.0.1:" + port + "/ (Ctrl+C stops it)");
  }, (err) => {
    console.error("serve: cannot listen on 127.0.0.1:" + (portText || 8080) + " (" + err.message + ")");
    process.exit(1);
  });
}
