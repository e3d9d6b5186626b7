#pragma once
// SHA-256 through OpenSSL's libcrypto, which uses the processor's SHA and
// vector instructions: about ten times the speed of QCryptographicHash's
// portable code, so hashing a download as it arrives keeps up with the
// network. libcrypto is loaded by Qt's TLS backend anyway.
#include <QByteArray>
#include <QByteArrayView>

#include <memory>

struct evp_md_ctx_st;

namespace tegulor {

class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256 &) = delete;
    Sha256 &operator=(const Sha256 &) = delete;

    // Starts over with no data.
    void reset();
    void addData(QByteArrayView data);
    // The digest of everything added since the last reset, as 64 lower-case
    // hexadecimal digits; the hash starts over afterwards.
    QByteArray hexResult();

private:
    struct Free {
        void operator()(evp_md_ctx_st *context) const;
    };
    std::unique_ptr<evp_md_ctx_st, Free> m_context;
};

// The SHA-256 of a whole file as 64 hexadecimal digits; empty when it cannot
// be read.
QByteArray FileSha256(const QString &path);

} // namespace tegulor
