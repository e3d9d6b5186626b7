/*
 * Writes a layered RGB Photoshop document from a PsdSource in one pass. Every layer clipped to the
 * picture is encoded in memory first, row by row and channel by channel with PackBits, and so is
 * the merged picture, because the header's section lengths must be known before any layer data
 * goes out. Then the header, the layer records, each layer's four channels, the pad byte, the
 * global mask length and the merged picture's row counts and data are written in that order.
 * Big-endian helpers build every field into byte vectors, which writeAll sends to the device,
 * stopping at the first short write.
 */
#include "output/psd/psdencoder.h"

#include "core/progress.h"

#include <QIODevice>
#include <array>
#include <cstdint>

namespace tegulor {

namespace {

using Bytes = std::vector<unsigned char>;

// Writes big-endian and keeps only the low 16 bits, so -1 becomes FF FF.
void put16(Bytes &b, int v)
{
    b.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
    b.push_back(static_cast<unsigned char>(v & 0xFF));
}

// Writes big-endian, wrapped to 32 bits.
void put32(Bytes &b, qint64 v)
{
    const auto u = static_cast<std::uint32_t>(v);
    for (int shift = 24; shift >= 0; shift -= 8)
        b.push_back(static_cast<unsigned char>((u >> shift) & 0xFF));
}

void putText(Bytes &b, const char *text)
{
    for (; *text; ++text)
        b.push_back(static_cast<unsigned char>(*text));
}

// A run of k zero bytes as PackBits packets.
void zeroRun(int k, Bytes &out)
{
    // Each packet 257 - m, 0 repeats a zero m times, so k = 300 gives 129 0, 129 0, 213 0.
    while (k > 0) {
        if (k == 1) {
            out.push_back(0);
            out.push_back(0);
            return;
        }
        const int m = std::min(k, 128);
        out.push_back(static_cast<unsigned char>(257 - m));
        out.push_back(0);
        k -= m;
    }
}

// One channel's rows, run-length encoded, with their byte counts.
struct ChannelData {
    Bytes Data;
    std::vector<quint16> RowCounts;
    // The stored length counts the two-byte compression code, two bytes per row count, then the
    // data including any pad byte.
    qint64 length() const { return 2 + 2 * qint64(RowCounts.size()) + qint64(Data.size()); }
};

// The channels of one layer: red, green, blue and alpha (ids 0, 1, 2, -1).
// Readers find a channel by its id, but some take the data in this order
// whatever the ids say, so the alpha channel goes last.
constexpr std::array<int, 4> kLayerChannelIds = {0, 1, 2, -1};

int channelValue(QRgb pixel, int id)
{
    switch (id) {
    case -1: return qAlpha(pixel);
    case 0: return qRed(pixel);
    case 1: return qGreen(pixel);
    // Every id other than -1, 0 and 1 gives blue, which is how channel 2 of the merged picture
    // reads blue.
    default: return qBlue(pixel);
    }
}

struct EncodedLayer {
    PsdLayerInfo Info;
    std::array<ChannelData, 4> Channels;
};

EncodedLayer encodeLayer(const PsdSource &source, int index, const PsdLayerInfo &info)
{
    EncodedLayer layer;
    layer.Info = info;
    const int width = info.Box.width();
    std::vector<QRgb> row(static_cast<size_t>(width));
    std::vector<std::pair<int, int>> spans;
    Bytes channel;
    for (int y = info.Box.top(); y <= info.Box.bottom(); ++y) {
        spans.clear();
        source.layerRow(index, y, row.data(), spans);
        for (size_t c = 0; c < kLayerChannelIds.size(); ++c) {
            ChannelData &out = layer.Channels[c];
            const size_t before = out.Data.size();
            int pos = 0;
            for (const auto &[start, count] : spans) {
                // Spans are clamped forward from the last end, so an overlapping or backward span
                // cannot reread columns. Everything outside the spans is zero, which is
                // transparent black. With width 10 and one span (2, 3), the row becomes two zeros,
                // three packed values and five zeros.
                const int s = std::clamp(start, pos, width);
                const int e = std::clamp(start + count, s, width);
                zeroRun(s - pos, out.Data);
                channel.resize(static_cast<size_t>(e - s));
                for (int x = s; x < e; ++x)
                    channel[static_cast<size_t>(x - s)] =
                        static_cast<unsigned char>(channelValue(row[static_cast<size_t>(x)], kLayerChannelIds[c]));
                PackBits(channel.data(), e - s, out.Data);
                pos = e;
            }
            zeroRun(width - pos, out.Data);
            // The row count is this channel's bytes for this row alone, measured from `before`.
            out.RowCounts.push_back(static_cast<quint16>(out.Data.size() - before));
        }
    }
    // Every channel ends on an even offset: some readers step over a byte
    // after a channel that ends on an odd one. The row counts do not include
    // the pad byte; the channel's length does.
    for (ChannelData &channel : layer.Channels)
        if (channel.Data.size() % 2 != 0)
            channel.Data.push_back(0x80);
    return layer;
}

// The Pascal name: UTF-8, at most 255 bytes cut at a character boundary,
// padded so that it fills a multiple of 4 bytes with its length byte.
Bytes pascalName(const QString &name)
{
    QByteArray utf8 = name.toUtf8();
    if (utf8.size() > 255) {
        int cut = 255;
        // Byte 255 is the first one dropped. Stepping back over UTF-8 continuation bytes
        // (10xxxxxx) puts the cut at a character's first byte, so no character is split.
        while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80)
            --cut;
        utf8.truncate(cut);
    }
    Bytes b;
    b.push_back(static_cast<unsigned char>(utf8.size()));
    b.insert(b.end(), utf8.begin(), utf8.end());
    // "Red" fills 1 + 3 = 4 bytes as it is; "Blue" is padded from 5 to 8.
    while (b.size() % 4 != 0)
        b.push_back(0);
    return b;
}

// The "luni" tagged block carries the full name as a count of UTF-16 units followed by each unit
// as 16 bits, so it is not limited to the Pascal name's 255 bytes.
Bytes unicodeNameBlock(const QString &name)
{
    Bytes data;
    put32(data, name.size());
    for (const QChar ch : name)
        put16(data, ch.unicode());
    if (data.size() % 2 != 0)
        data.push_back(0);
    Bytes b;
    putText(b, "8BIM");
    putText(b, "luni");
    put32(b, static_cast<qint64>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

Bytes layerRecord(const EncodedLayer &layer)
{
    Bytes b;
    const QRect &box = layer.Info.Box;
    put32(b, box.top());
    put32(b, box.left());
    // The record stores top, left, bottom and right with bottom and right exclusive, hence the + 1
    // on QRect's inclusive edges.
    put32(b, box.bottom() + 1);
    put32(b, box.right() + 1);
    put16(b, static_cast<int>(kLayerChannelIds.size()));
    for (size_t c = 0; c < kLayerChannelIds.size(); ++c) {
        put16(b, kLayerChannelIds[c] & 0xFFFF);
        put32(b, layer.Channels[c].length());
    }
    putText(b, "8BIM");
    putText(b, "norm");
    b.push_back(255); // opacity
    b.push_back(0);   // clipping: base
    b.push_back(layer.Info.Visible ? 0 : 2); // bit 1: hidden
    b.push_back(0);
    Bytes extra;
    put32(extra, 0); // no layer mask
    put32(extra, 0); // no blending ranges
    const Bytes name = pascalName(layer.Info.Name);
    extra.insert(extra.end(), name.begin(), name.end());
    const Bytes unicode = unicodeNameBlock(layer.Info.Name);
    extra.insert(extra.end(), unicode.begin(), unicode.end());
    // The length of the extra data comes first, followed by the mask and blending lengths, the
    // Pascal name and the Unicode block.
    put32(b, static_cast<qint64>(extra.size()));
    b.insert(b.end(), extra.begin(), extra.end());
    return b;
}

bool writeAll(QIODevice *device, const Bytes &b, QString *error)
{
    if (b.empty())
        return true;
    if (device->write(reinterpret_cast<const char *>(b.data()), static_cast<qint64>(b.size()))
        != static_cast<qint64>(b.size())) {
        if (error)
            *error = device->errorString();
        return false;
    }
    return true;
}

bool writeChannel(QIODevice *device, const ChannelData &channel, QString *error)
{
    Bytes head;
    // Each layer channel carries its own compression code and row counts ahead of its data.
    put16(head, 1); // RLE
    for (quint16 count : channel.RowCounts)
        put16(head, count);
    return writeAll(device, head, error) && writeAll(device, channel.Data, error);
}

} // namespace

// Repeats of three or more bytes become packets of 257 - length followed by the value. Everything
// else goes into literal packets of up to 128 bytes, written as length - 1 then the bytes, and
// each ends before the next triple. Example: A A A A B C becomes 253 A, then 1 B C; a pair such as
// B B stays literal.
void PackBits(const unsigned char *data, int count, std::vector<unsigned char> &out)
{
    int i = 0;
    while (i < count) {
        int j = i + 1;
        while (j < count && j - i < 128 && data[j] == data[i])
            ++j;
        if (j - i >= 3) {
            out.push_back(static_cast<unsigned char>(257 - (j - i)));
            out.push_back(data[i]);
            i = j;
            continue;
        }
        const int start = i;
        while (i < count && i - start < 128) {
            if (i + 2 < count && data[i] == data[i + 1] && data[i] == data[i + 2])
                break;
            ++i;
        }
        out.push_back(static_cast<unsigned char>(i - start - 1));
        out.insert(out.end(), data + start, data + i);
    }
}

bool WritePsd(const PsdSource &source, QIODevice *device, QString *error, Progress *progress)
{
    const QSize size = source.size();
    if (size.width() < 1 || size.height() < 1 || size.width() > PsdMaxSide || size.height() > PsdMaxSide) {
        if (error)
            *error = QStringLiteral("a layered picture of %1 x %2 pixels cannot be written (at most %3 a side)")
                         .arg(size.width())
                         .arg(size.height())
                         .arg(PsdMaxSide);
        return false;
    }
    const QRect picture(QPoint(0, 0), size);
    if (progress)
        progress->start(source.layerCount() + 1);
    std::vector<EncodedLayer> layers;
    for (int i = 0; i < source.layerCount(); ++i) {
        if (progress && !progress->active()) {
            if (error)
                *error = QStringLiteral("cancelled");
            return false;
        }
        PsdLayerInfo info = source.layer(i);
        // Layers outside the picture are dropped entirely, so the file can hold fewer layers than
        // layerCount.
        info.Box &= picture;
        if (!info.Box.isEmpty())
            layers.push_back(encodeLayer(source, i, info));
        if (progress)
            progress->step();
    }

    // The merged picture: red, green and blue, each all rows.
    std::array<ChannelData, 3> merged;
    {
        std::vector<QRgb> row(static_cast<size_t>(size.width()));
        Bytes channel(static_cast<size_t>(size.width()));
        for (int y = 0; y < size.height(); ++y) {
            source.mergedRow(y, row.data());
            // Channels are packed for each row in turn, so each channel's data and row counts stay
            // in row order.
            for (int c = 0; c < 3; ++c) {
                for (int x = 0; x < size.width(); ++x)
                    channel[static_cast<size_t>(x)] = static_cast<unsigned char>(channelValue(row[static_cast<size_t>(x)], c));
                const size_t before = merged[static_cast<size_t>(c)].Data.size();
                PackBits(channel.data(), size.width(), merged[static_cast<size_t>(c)].Data);
                merged[static_cast<size_t>(c)].RowCounts.push_back(
                    static_cast<quint16>(merged[static_cast<size_t>(c)].Data.size() - before));
            }
        }
    }

    Bytes head;
    putText(head, "8BPS");
    // This is followed by version 1, six reserved zero bytes, then the channel count, height,
    // width, depth and colour mode.
    put16(head, 1);
    head.insert(head.end(), 6, 0);
    put16(head, 3); // channels of the merged picture
    put32(head, size.height());
    put32(head, size.width());
    put16(head, 8);
    put16(head, 3); // RGB
    put32(head, 0); // colour mode data
    put32(head, 0); // image resources

    Bytes records;
    put16(records, static_cast<int>(layers.size()));
    qint64 channelBytes = 0;
    for (const EncodedLayer &layer : layers) {
        const Bytes r = layerRecord(layer);
        records.insert(records.end(), r.begin(), r.end());
        for (const ChannelData &c : layer.Channels)
            channelBytes += c.length();
    }
    // The layer info is the two-byte layer count and the records, then every channel's data. An
    // odd total is padded with one zero byte, written after the channels.
    qint64 layerInfo = static_cast<qint64>(records.size()) + channelBytes;
    const bool pad = layerInfo % 2 != 0;
    if (pad)
        ++layerInfo;
    // The section adds the four-byte layer info length and the four-byte global mask length to the
    // layer info, and it must fit in 32 bits.
    const qint64 section = 4 + layerInfo + 4;
    if (section > 0xFFFFFFFFLL) {
        if (error)
            *error = QStringLiteral("the layers are too large for a PSD file");
        return false;
    }
    put32(head, section);
    put32(head, layerInfo);
    if (!writeAll(device, head, error) || !writeAll(device, records, error))
        return false;
    for (const EncodedLayer &layer : layers)
        for (const ChannelData &c : layer.Channels)
            if (!writeChannel(device, c, error))
                return false;
    Bytes tail;
    if (pad)
        tail.push_back(0);
    put32(tail, 0); // no global layer mask
    // One compression code covers the merged picture. It is followed by all red row counts, then
    // green, then blue, with the data in the same channel order.
    put16(tail, 1); // the merged picture, RLE
    for (const ChannelData &c : merged)
        for (quint16 count : c.RowCounts)
            put16(tail, count);
    if (!writeAll(device, tail, error))
        return false;
    for (const ChannelData &c : merged)
        if (!writeAll(device, c.Data, error))
            return false;
    if (progress)
        progress->finish();
    return true;
}

} // namespace tegulor
