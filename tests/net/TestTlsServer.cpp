/*
 * Accepts TLS connections on a loopback port with a certificate made in the constructor. A single
 * thread accepts a client, runs the handshake, counts it if it completes and closes the connection
 * without reading a request. The destructor joins that thread before it releases the socket and
 * the context the thread uses.
 */
#include "tests/net/TestTlsServer.h"

#include "tests/net/TestHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace {
SSL_CTX* MakeSelfSignedContext() {
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    EVP_PKEY* key = EVP_RSA_gen(2048);
    X509* cert = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from one hour before start-up to one hour after it, so the dates are not what a client
    // objects to during a short test.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    // Subject and issuer are the same name, and the certificate is signed with its own key below,
    // which is what makes it self-signed.
    X509_set_issuer_name(cert, name);
    X509_sign(cert, key, EVP_sha256());
    if (!ctx || !key || SSL_CTX_use_certificate(ctx, cert) != 1 || SSL_CTX_use_PrivateKey(ctx, key) != 1)
        throw std::runtime_error("test TLS server cannot make its certificate");
    // The context holds its own references to the certificate and the key, so the local ones can
    // be released.
    X509_free(cert);
    EVP_PKEY_free(key);
    return ctx;
}
}  // namespace

TestTlsServer::TestTlsServer() {
    ctx_ = MakeSelfSignedContext();
    listenFd_ = ListenOnLoopback(port_);
    thread_ = std::thread([this] { AcceptLoop(); });
}

TestTlsServer::~TestTlsServer() {
    stop_ = true;
    thread_.join();
    ::close(listenFd_);
    SSL_CTX_free(static_cast<SSL_CTX*>(ctx_));
}

std::string TestTlsServer::Url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + path;
}

void TestTlsServer::AcceptLoop() {
    while (!stop_) {
        pollfd p{listenFd_, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        // One connection at a time is enough: the client gives up during the handshake.
        timeval timeout{2, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        // The two-second receive limit set above keeps a client that sends nothing from holding up
        // SSL_accept, and with it the join in the destructor.
        SSL* ssl = SSL_new(static_cast<SSL_CTX*>(ctx_));
        SSL_set_fd(ssl, fd);
        if (SSL_accept(ssl) == 1) ++handshakes_;
        SSL_free(ssl);
        ::close(fd);
    }
}
