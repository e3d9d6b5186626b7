#include "picture/largepicture.h"

#include <QtGlobal>
#include <cstdint>
#include <cstdlib>
#include <limits>

#ifdef Q_OS_LINUX
#include <malloc.h>
#include <sys/mman.h>
#endif

namespace tegulor
{

namespace
{

#ifdef Q_OS_LINUX
constexpr size_t HugePage = size_t(2) << 20;

struct Mapping {
    void *address;
    size_t length;
};

void unmap(void *info)
{
    auto *mapping = static_cast<Mapping *>(info);
    munmap(mapping->address, mapping->length);
    delete mapping;
}

// `length` bytes at a huge-page boundary, marked for huge pages.
Mapping *mapHuge(size_t length)
{
    const size_t padded = length + HugePage;
    void *raw = mmap(nullptr, padded, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + HugePage - 1) & ~(std::uintptr_t(HugePage) - 1);
    // Give back the parts before and after the aligned block.
    if (aligned > start)
        munmap(raw, aligned - start);
    const size_t tail = start + padded - (aligned + length);
    if (tail > 0)
        munmap(reinterpret_cast<void *>(aligned + length), tail);
    madvise(reinterpret_cast<void *>(aligned), length, MADV_HUGEPAGE);
    return new Mapping { reinterpret_cast<void *>(aligned), length };
}
#endif

} // namespace

std::shared_ptr<void> NewLargeBlock(size_t bytes)
{
#ifdef Q_OS_LINUX
    if (bytes >= 4 * HugePage) {
        if (Mapping *mapping = mapHuge(bytes))
            return std::shared_ptr<void>(mapping->address, [mapping](void *) { unmap(mapping); });
    }
#endif
    void *block = std::malloc(bytes == 0 ? 1 : bytes);
    if (!block)
        return nullptr;
    return std::shared_ptr<void>(block, [](void *p) { std::free(p); });
}

QImage NewLargePicture(QSize size, QImage::Format format)
{
    if (size.isEmpty())
        return QImage();
#ifdef Q_OS_LINUX
    // Rows padded to 32 bits, as QImage lays them out.
    const qsizetype bits = QImage::toPixelFormat(format).bitsPerPixel();
    const qsizetype bytesPerLine = (qsizetype(size.width()) * bits + 31) / 32 * 4;
    const qint64 bytes = qint64(bytesPerLine) * size.height();
    if (bytes >= qint64(4 * HugePage) && bytes < std::numeric_limits<qsizetype>::max()) {
        if (Mapping *mapping = mapHuge(static_cast<size_t>(bytes))) {
            QImage picture(static_cast<uchar *>(mapping->address), size.width(), size.height(),
                bytesPerLine, format, unmap, mapping);
            if (!picture.isNull())
                return picture;
            unmap(mapping);
        }
    }
#endif
    return QImage(size, format);
}

void KeepFreedPicturesForReuse()
{
#if defined(Q_OS_LINUX) && defined(__GLIBC__)
    // These are the limits glibc moves to by itself once a picture of 32 MB
    // has been freed; set up front, they also hold for the arenas of worker
    // threads before that happens: blocks under 32 MB come from the heap and
    // up to 64 MB of free heap stays mapped.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
}

} // namespace tegulor
