#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// An HTTP server on 127.0.0.1 at a port the system picks, serving the routes a test adds. With
// TLS it makes a self-signed certificate for 127.0.0.1 when it starts. Handlers run on the
// server's threads. Stops (cutting short any delayed or stalled answer) when destroyed.
class LocalHttpServer {
public:
    struct Request {
        std::string method, path, body;
        std::string target;  // as sent on the request line, with the query
        std::vector<std::pair<std::string, std::string>> headers;
        std::string header(const std::string& name) const;  // case-insensitive; empty when absent
    };
    struct Response {
        Response(int status = 200, std::string body = {}) : status(status), body(std::move(body)) {}
        int status = 200;
        std::string body;
        std::string contentType = "text/plain";
        std::vector<std::pair<std::string, std::string>> headers;
        double delaySeconds = 0;  // wait this long before answering
        bool stall = false;       // send the headers and half of the body, then nothing more
    };
    using Handler = std::function<Response(const Request&)>;

    explicit LocalHttpServer(bool tls = false);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // Any method on exactly this path; unknown paths answer 404 "no route".
    void Route(const std::string& path, Handler handler);
    int port() const;
    std::string url(const std::string& path) const;  // "http(s)://127.0.0.1:port" + path
    const std::string& certificateFile() const;      // PEM of the certificate (TLS only)
    std::vector<Request> requests() const;           // received so far, in order
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace testing_support
