/*
 * Lays out a single-stream compound document in memory, in this order: the header sector, the
 * padded stream sectors, one directory sector, the FAT sectors and then any DIFAT sectors. Sector
 * numbers count from the sector after the header, so the stream starts at sector 0 and the others
 * follow at computed positions. The stream is one contiguous chain. The FAT marks every sector the
 * layout uses and leaves the rest free.
 */
#include "output/spreadsheet/compoundfile.h"

#include <QtEndian>

#include <cstring>

namespace tegulor {

namespace {

constexpr int SectorSize = 512;
// Special FAT values: a free sector, the end of a chain, and sectors that hold the FAT or the
// DIFAT themselves.
constexpr quint32 FreeSector = 0xFFFFFFFF;
constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 FatSector = 0xFFFFFFFD;
constexpr quint32 DifatSector = 0xFFFFFFFC;
// Directory id meaning no sibling or child.
constexpr quint32 NoStream = 0xFFFFFFFF;
constexpr int HeaderDifatEntries = 109;
// 128 four-byte sector numbers fit in one sector.
constexpr int EntriesPerSector = SectorSize / 4;

void put16(QByteArray &b, int at, quint16 v) { qToLittleEndian(v, b.data() + at); }
void put32(QByteArray &b, int at, quint32 v) { qToLittleEndian(v, b.data() + at); }

// One 128-byte entry: the name as UTF-16 little-endian with its terminator counted in the length
// at 64 ("Workbook" gives 18), then type, colour, links, start sector and size. An empty name
// leaves type 0, an unused entry. Names are cut at 31 characters so the terminator fits in the 64
// name bytes.
QByteArray directoryEntry(const QString &name, quint8 type, quint32 child, quint32 start, quint32 size)
{
    QByteArray e(128, '\0');
    if (!name.isEmpty()) {
        const int chars = int(std::min<qsizetype>(name.size(), 31));
        for (int i = 0; i < chars; ++i)
            put16(e, i * 2, name.at(i).unicode());
        put16(e, 64, quint16((chars + 1) * 2));
        e[66] = char(type);
        e[67] = 1; // black in the red-black tree
    }
    put32(e, 68, NoStream); // left sibling
    put32(e, 72, NoStream); // right sibling
    put32(e, 76, child);
    put32(e, 116, start);
    put32(e, 120, size);
    return e;
}

} // namespace

QByteArray WriteCompoundFile(const QString &streamName, const QByteArray &stream)
{
    QByteArray data = stream;
    // A 100-byte stream becomes 4096 bytes, or 8 sectors; a 5000-byte stream is only rounded up
    // below, to 5120 bytes or 10 sectors.
    if (data.size() < 4096)
        data.append(QByteArray(4096 - data.size(), '\0'));
    const quint32 streamSectors = quint32((data.size() + SectorSize - 1) / SectorSize);
    data.append(QByteArray(int(streamSectors) * SectorSize - data.size(), '\0'));
    const quint32 dirSectors = 1; // the root and the one stream

    // FAT and DIFAT sectors also need FAT entries: find the fixed point.
    quint32 fatSectors = 1, difatSectors = 0;
    // Each FAT sector covers 128 sectors, the header lists 109 FAT sectors, and each DIFAT sector
    // lists 127 more. For 20000 stream sectors the loop goes to 157 FAT and 1 DIFAT, then to 158
    // and 1, which is stable.
    for (;;) {
        const quint32 total = streamSectors + dirSectors + fatSectors + difatSectors;
        const quint32 neededFat = (total + EntriesPerSector - 1) / EntriesPerSector;
        const quint32 neededDifat = neededFat > HeaderDifatEntries
            ? (neededFat - HeaderDifatEntries + EntriesPerSector - 2) / (EntriesPerSector - 1)
            : 0;
        if (neededFat == fatSectors && neededDifat == difatSectors)
            break;
        fatSectors = neededFat;
        difatSectors = neededDifat;
    }
    const quint32 dirStart = streamSectors;
    const quint32 fatStart = dirStart + dirSectors;
    const quint32 difatStart = fatStart + fatSectors;

    // Filled with 0xFF so that every entry not set below reads as a free sector.
    QByteArray fat(int(fatSectors) * SectorSize, '\xFF');
    for (quint32 s = 0; s < streamSectors; ++s)
        put32(fat, int(s) * 4, s + 1 < streamSectors ? s + 1 : EndOfChain);
    put32(fat, int(dirStart) * 4, EndOfChain);
    for (quint32 s = 0; s < fatSectors; ++s)
        put32(fat, int(fatStart + s) * 4, FatSector);
    for (quint32 s = 0; s < difatSectors; ++s)
        put32(fat, int(difatStart + s) * 4, DifatSector);

    QByteArray header(SectorSize, '\0');
    static const unsigned char signature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::memcpy(header.data(), signature, sizeof signature);
    put16(header, 24, 0x003E); // minor version
    put16(header, 26, 0x0003); // major version 3
    put16(header, 28, 0xFFFE); // little endian
    put16(header, 30, 9);      // 512-byte sectors
    put16(header, 32, 6);      // 64-byte mini sectors
    put32(header, 44, fatSectors);
    put32(header, 48, dirStart);
    put32(header, 56, 4096); // mini stream cut-off
    // There is no mini FAT: its first sector is end-of-chain and its sector count is zero.
    put32(header, 60, EndOfChain);
    put32(header, 64, 0);
    put32(header, 68, difatSectors ? difatStart : EndOfChain);
    put32(header, 72, difatSectors);
    // The first 109 FAT sector numbers go in the header; any beyond them go to DIFAT sectors.
    for (int i = 0; i < HeaderDifatEntries; ++i)
        put32(header, 76 + i * 4, quint32(i) < fatSectors ? fatStart + quint32(i) : FreeSector);

    QByteArray difat(int(difatSectors) * SectorSize, '\xFF');
    quint32 listed = HeaderDifatEntries;
    for (quint32 d = 0; d < difatSectors; ++d) {
        const int base = int(d) * SectorSize;
        // listed starts at 109, so each DIFAT sector carries on where the header or the previous
        // sector stopped; the last slot of each links to the next DIFAT sector or ends the chain.
        for (int i = 0; i < EntriesPerSector - 1 && listed < fatSectors; ++i, ++listed)
            put32(difat, base + i * 4, fatStart + listed);
        put32(difat, base + (EntriesPerSector - 1) * 4, d + 1 < difatSectors ? difatStart + d + 1 : EndOfChain);
    }

    QByteArray dir;
    // The root's child is entry 1, the stream. The two empty entries fill out the 512-byte
    // directory sector as four entries of 128 bytes.
    dir += directoryEntry(QStringLiteral("Root Entry"), 5, 1, EndOfChain, 0);
    // Short streams record their padded size of 4096, at the cut-off, so readers take them from
    // regular sectors rather than a mini stream.
    dir += directoryEntry(streamName, 2, NoStream, 0, quint32(stream.size() < 4096 ? 4096 : stream.size()));
    dir += directoryEntry(QString(), 0, NoStream, 0, 0);
    dir += directoryEntry(QString(), 0, NoStream, 0, 0);

    QByteArray file;
    file.reserve(header.size() + data.size() + dir.size() + fat.size() + difat.size());
    // The append order matches the sector numbering: data from sector 0, then the directory, FAT
    // and DIFAT.
    file += header;
    file += data;
    file += dir;
    file += fat;
    file += difat;
    return file;
}

} // namespace tegulor
