/*
 * Computes SHA-256 with an OpenSSL EVP digest context owned through a unique_ptr whose deleter
 * frees it. The constructor allocates and initialises the context, addData feeds bytes into it,
 * and hexResult finalises, re-initialises and returns hex text. FileSha256 streams a whole file
 * through one instance in 1 MiB blocks.
 */
#include "app/sha256.h"

#include <QFile>
#include <QString>

#include <openssl/evp.h>

#include <new>

namespace tegulor {

void Sha256::Free::operator()(evp_md_ctx_st *context) const
{
    EVP_MD_CTX_free(context);
}

Sha256::Sha256()
    : m_context(EVP_MD_CTX_new())
{
    // The constructor throws instead of building an object whose context is null.
    if (!m_context)
        throw std::bad_alloc();
    reset();
}

Sha256::~Sha256() = default;

void Sha256::reset()
{
    EVP_DigestInit_ex(m_context.get(), EVP_sha256(), nullptr);
}

void Sha256::addData(QByteArrayView data)
{
    if (!data.isEmpty())
        EVP_DigestUpdate(m_context.get(), data.data(), size_t(data.size()));
}

QByteArray Sha256::hexResult()
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // For SHA-256, length comes back as 32, so toHex gives 64 characters.
    EVP_DigestFinal_ex(m_context.get(), digest, &length);
    reset();
    return QByteArray(reinterpret_cast<const char *>(digest), length).toHex();
}

QByteArray FileSha256(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    Sha256 hash;
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(block.data(), block.size());
        // A read error gives the same empty result as a file that cannot be opened.
        if (n < 0)
            return {};
        if (n == 0)
            break;
        hash.addData(QByteArrayView(block.constData(), n));
    }
    return hash.hexResult();
}

} // namespace tegulor
