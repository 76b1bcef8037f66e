#include "tests/support/LocalHttpServer.h"

#include <httplib.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <stdlib.h>
#include <strings.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace testing_support {
namespace {

bool WritePem(const std::string& path, const std::function<int(FILE*)>& write) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = write(f) == 1;
    return std::fclose(f) == 0 && ok;
}

// A P-256 key and a self-signed certificate for the address 127.0.0.1, valid for a day.
void MakeCertificate(const std::string& certPath, const std::string& keyPath) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    if (!key || !cert) throw std::runtime_error("cannot make a test certificate");
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    X509_set_issuer_name(cert, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                              std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
        X509_add_ext(cert, ext, -1);
        X509_EXTENSION_free(ext);
    }
    X509_sign(cert, key, EVP_sha256());
    bool ok = WritePem(certPath, [&](FILE* f) { return PEM_write_X509(f, cert); }) &&
              WritePem(keyPath, [&](FILE* f) {
                  return PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
              });
    X509_free(cert);
    EVP_PKEY_free(key);
    if (!ok) throw std::runtime_error("cannot write the test certificate");
}

}  // namespace

std::string LocalHttpServer::Request::header(const std::string& name) const {
    for (auto& [n, v] : headers)
        if (strcasecmp(n.c_str(), name.c_str()) == 0) return v;
    return {};
}

struct LocalHttpServer::Impl {
    bool tls = false;
    std::string folder, certFile, keyFile;
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;

    mutable std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    std::map<std::string, Handler> routes;
    std::vector<Request> received;

    // Sleeps up to `seconds`, less when the server stops.
    void Wait(double seconds) {
        std::unique_lock lock(mutex);
        wake.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping; });
    }

    void Serve(const httplib::Request& in, httplib::Response& out) {
        Request r{in.method, in.path, in.body, in.target, {}};
        for (auto& [n, v] : in.headers) r.headers.emplace_back(n, v);
        Handler handler;
        {
            std::lock_guard lock(mutex);
            received.push_back(r);
            auto it = routes.find(in.path);
            if (it != routes.end()) handler = it->second;
        }
        Response answer;
        if (handler)
            answer = handler(r);
        else
            answer.status = 404, answer.body = "no route";
        if (answer.delaySeconds > 0) Wait(answer.delaySeconds);
        out.status = answer.status;
        for (auto& [n, v] : answer.headers) out.set_header(n, v);
        if (!answer.stall) {
            out.set_content(answer.body, answer.contentType);
            return;
        }
        std::string first = answer.body.substr(0, answer.body.size() / 2);
        out.set_chunked_content_provider(answer.contentType,
                                         [this, first](size_t offset, httplib::DataSink& sink) {
                                             if (offset == 0) return sink.write(first.data(), first.size());
                                             Wait(30);
                                             return false;
                                         });
    }
};

LocalHttpServer::LocalHttpServer(bool tls) : impl_(std::make_unique<Impl>()) {
    Impl& s = *impl_;
    s.tls = tls;
    if (tls) {
        char tmpl[] = "/tmp/local-https-XXXXXX";
        s.folder = mkdtemp(tmpl);
        s.certFile = s.folder + "/cert.pem";
        s.keyFile = s.folder + "/key.pem";
        MakeCertificate(s.certFile, s.keyFile);
        s.server = std::make_unique<httplib::SSLServer>(s.certFile.c_str(), s.keyFile.c_str());
    } else {
        s.server = std::make_unique<httplib::Server>();
    }
    if (!s.server->is_valid()) throw std::runtime_error("cannot set up the test server");
    // One request a connection, so that stopping never waits on an idle keep-alive.
    s.server->set_keep_alive_max_count(1);
    auto serve = [&s](const httplib::Request& in, httplib::Response& out) { s.Serve(in, out); };
    s.server->Get(".*", serve);
    s.server->Post(".*", serve);
    s.server->Put(".*", serve);
    s.server->Patch(".*", serve);
    s.server->Delete(".*", serve);
    s.port = s.server->bind_to_any_port("127.0.0.1");
    if (s.port <= 0) throw std::runtime_error("cannot bind the test server");
    s.thread = std::thread([&s] { s.server->listen_after_bind(); });
    while (!s.server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LocalHttpServer::~LocalHttpServer() {
    Stop();
    if (!impl_->folder.empty()) std::filesystem::remove_all(impl_->folder);
}

void LocalHttpServer::Stop() {
    Impl& s = *impl_;
    {
        std::lock_guard lock(s.mutex);
        s.stopping = true;
    }
    s.wake.notify_all();
    if (s.thread.joinable()) {
        s.server->stop();
        s.thread.join();
    }
}

void LocalHttpServer::Route(const std::string& path, Handler handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->routes[path] = std::move(handler);
}

int LocalHttpServer::port() const { return impl_->port; }

std::string LocalHttpServer::url(const std::string& path) const {
    return std::string(impl_->tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(impl_->port) + path;
}

const std::string& LocalHttpServer::certificateFile() const { return impl_->certFile; }

std::vector<LocalHttpServer::Request> LocalHttpServer::requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->received;
}

}  // namespace testing_support
