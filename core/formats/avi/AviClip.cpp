#include "core/formats/avi/AviClip.h"
#include "core/formats/bitmap/DibRows.h"

#include <QtEndian>

#include <algorithm>

namespace {

constexpr int maxStreams = 100; // frame chunk ids carry the stream number in two digits
constexpr int defaultIntervalMs = 100;
constexpr int maxIntervalMs = 60 * 1000;

constexpr quint32 biRgb = 0;
constexpr quint32 biRle8 = 1;
constexpr qsizetype bitmapInfoHeaderSize = 40;

constexpr quint32 fourCC(const char (&text)[5])
{
    return quint32(uchar(text[0])) | quint32(uchar(text[1])) << 8 | quint32(uchar(text[2])) << 16
        | quint32(uchar(text[3])) << 24;
}

// Callers check that the bytes read lie inside `bytes`.
quint32 readU32(const QByteArray &bytes, qsizetype pos)
{
    return qFromLittleEndian<quint32>(bytes.constData() + pos);
}

qint32 readI32(const QByteArray &bytes, qsizetype pos)
{
    return qFromLittleEndian<qint32>(bytes.constData() + pos);
}

quint16 readU16(const QByteArray &bytes, qsizetype pos)
{
    return qFromLittleEndian<quint16>(bytes.constData() + pos);
}

struct Range {
    qsizetype begin = 0;
    qsizetype end = 0;
};

struct Chunk {
    quint32 id = 0;
    qsizetype begin = 0; // first byte of the chunk's data
    qsizetype size = 0;  // no more than the enclosing range holds
};

// Walks the chunks of one range of a RIFF file. A chunk that claims more
// bytes than the range holds is cut at the end of the range, so a truncated
// file still gives what it has.
class ChunkWalker {
public:
    ChunkWalker(const QByteArray &bytes, Range range)
        : bytes_(bytes)
        , pos_(range.begin)
        , end_(range.end)
    {
    }

    std::optional<Chunk> next()
    {
        if (end_ - pos_ < 8)
            return std::nullopt;
        Chunk chunk;
        chunk.id = readU32(bytes_, pos_);
        const qint64 claimed = readU32(bytes_, pos_ + 4);
        chunk.begin = pos_ + 8;
        chunk.size = qsizetype(std::min<qint64>(claimed, end_ - chunk.begin));
        // Chunk data is padded to an even length.
        pos_ = qsizetype(std::min<qint64>(chunk.begin + claimed + (claimed & 1), end_));
        return chunk;
    }

private:
    const QByteArray &bytes_;
    qsizetype pos_;
    qsizetype end_;
};

bool isList(const QByteArray &bytes, const Chunk &chunk, quint32 listType)
{
    return chunk.id == fourCC("LIST") && chunk.size >= 4 && readU32(bytes, chunk.begin) == listType;
}

Range listBody(const Chunk &list)
{
    return {list.begin + 4, list.begin + list.size};
}

std::optional<Chunk> findChunk(const QByteArray &bytes, Range range, quint32 id)
{
    ChunkWalker walker(bytes, range);
    while (const auto chunk = walker.next()) {
        if (chunk->id == id)
            return chunk;
    }
    return std::nullopt;
}

std::optional<Range> findList(const QByteArray &bytes, Range range, quint32 listType)
{
    ChunkWalker walker(bytes, range);
    while (const auto chunk = walker.next()) {
        if (isList(bytes, *chunk, listType))
            return listBody(*chunk);
    }
    return std::nullopt;
}

struct VideoStream {
    int number = 0; // position among all streams, sound included
    Chunk header;   // strh
    Chunk format;   // strf
};

// The first stream whose header says 'vids'. A video stream without a
// format chunk cannot be shown, which ends the search.
std::optional<VideoStream> findVideoStream(const QByteArray &bytes, Range headerList)
{
    ChunkWalker walker(bytes, headerList);
    int number = 0;
    while (const auto chunk = walker.next()) {
        if (number >= maxStreams)
            break;
        if (!isList(bytes, *chunk, fourCC("strl")))
            continue;
        const Range streamList = listBody(*chunk);
        const auto header = findChunk(bytes, streamList, fourCC("strh"));
        if (header && header->size >= 4 && readU32(bytes, header->begin) == fourCC("vids")) {
            const auto format = findChunk(bytes, streamList, fourCC("strf"));
            if (!format)
                return std::nullopt;
            return VideoStream{number, *header, *format};
        }
        ++number;
    }
    return std::nullopt;
}

bool isSupportedEncoding(quint32 compression, int bitsPerPixel)
{
    if (compression == biRle8)
        return bitsPerPixel == 8;
    return compression == biRgb
        && (bitsPerPixel == 8 || bitsPerPixel == 16 || bitsPerPixel == 24 || bitsPerPixel == 32);
}

QList<QRgb> blackPalette()
{
    return QList<QRgb>(dibPaletteSize, qRgb(0, 0, 0));
}

// Colours listed after the header, as many as it says it uses (all 256 when
// it says 0) and as the chunk holds.
QList<QRgb> readPalette(const QByteArray &bytes, const Chunk &format, quint32 headerSize, quint32 coloursUsed)
{
    if (headerSize > quint32(format.size))
        return blackPalette();
    const QByteArrayView entries(bytes.constData() + format.begin + headerSize, format.size - headerSize);
    return readDibColourTable(entries, coloursUsed == 0 ? dibPaletteSize : qsizetype(coloursUsed));
}

// Reads the BITMAPINFOHEADER (and palette) of the video stream.
std::optional<AviFrameFormat> readFrameFormat(const QByteArray &bytes, const Chunk &format, QString *problem)
{
    if (format.size < bitmapInfoHeaderSize) {
        *problem = QStringLiteral("The video format is too short.");
        return std::nullopt;
    }
    const quint32 headerSize = readU32(bytes, format.begin);
    const qint64 width = readI32(bytes, format.begin + 4);
    const qint64 height = readI32(bytes, format.begin + 8);
    const int bitsPerPixel = readU16(bytes, format.begin + 14);
    const quint32 compression = readU32(bytes, format.begin + 16);
    const quint32 coloursUsed = readU32(bytes, format.begin + 32);

    if (headerSize < bitmapInfoHeaderSize || !isSupportedEncoding(compression, bitsPerPixel)) {
        *problem = QStringLiteral("The video encoding is not supported.");
        return std::nullopt;
    }
    const qint64 absHeight = height < 0 ? -height : height;
    if (width < 1 || width > AviClip::maxDimension || absHeight < 1 || absHeight > AviClip::maxDimension) {
        *problem = QStringLiteral("The frame size %1 x %2 is out of range.").arg(width).arg(height);
        return std::nullopt;
    }

    AviFrameFormat result;
    result.size = QSize(int(width), int(absHeight));
    result.bottomUp = height > 0;
    result.bitsPerPixel = bitsPerPixel;
    result.rle8 = compression == biRle8;
    result.palette = bitsPerPixel == 8 ? readPalette(bytes, format, headerSize, coloursUsed) : blackPalette();
    return result;
}

// From the main header's microseconds per frame; failing that, from the
// stream's rate; failing both, a tenth of a second.
int intervalFromHeaders(const QByteArray &bytes, const std::optional<Chunk> &mainHeader, const Chunk &streamHeader)
{
    quint64 microseconds = 0;
    if (mainHeader && mainHeader->size >= 4)
        microseconds = readU32(bytes, mainHeader->begin);
    if (microseconds == 0 && streamHeader.size >= 28) {
        const quint64 scale = readU32(bytes, streamHeader.begin + 20);
        const quint64 rate = readU32(bytes, streamHeader.begin + 24);
        if (rate > 0)
            microseconds = scale * 1000000 / rate;
    }
    if (microseconds == 0)
        return defaultIntervalMs;
    return int(std::clamp<quint64>((microseconds + 500) / 1000, 1, maxIntervalMs));
}

struct FrameChunkIds {
    quint32 uncompressed = 0; // 'NNdb'
    quint32 compressed = 0;   // 'NNdc'
};

FrameChunkIds frameChunkIds(int streamNumber)
{
    const char digits[2] = {char('0' + streamNumber / 10), char('0' + streamNumber % 10)};
    const char uncompressed[5] = {digits[0], digits[1], 'd', 'b', '\0'};
    const char compressed[5] = {digits[0], digits[1], 'd', 'c', '\0'};
    return {fourCC(uncompressed), fourCC(compressed)};
}

// Appends the data of the stream's frame chunks in `range`, up to the
// frame limit. Frames may also sit one level down, in 'rec ' lists.
void appendFrames(const QByteArray &bytes, Range range, FrameChunkIds ids, bool enterRecords, QList<QByteArray> &frames)
{
    ChunkWalker walker(bytes, range);
    while (frames.size() < AviClip::maxFrames) {
        const auto chunk = walker.next();
        if (!chunk)
            return;
        if (chunk->id == ids.uncompressed || chunk->id == ids.compressed)
            frames.append(bytes.sliced(chunk->begin, chunk->size));
        else if (enterRecords && isList(bytes, *chunk, fourCC("rec ")))
            appendFrames(bytes, listBody(*chunk), ids, false, frames);
    }
}

int imageRow(const AviFrameFormat &format, int bitmapRow)
{
    return format.bottomUp ? format.size.height() - 1 - bitmapRow : bitmapRow;
}

QRgb *canvasLine(QImage &canvas, const AviFrameFormat &format, int bitmapRow)
{
    return reinterpret_cast<QRgb *>(canvas.scanLine(imageRow(format, bitmapRow)));
}

// Rows are padded to four bytes. Only the complete rows in the data are drawn.
void decodeUncompressed(const uchar *data, qsizetype size, const AviFrameFormat &format, QImage &canvas)
{
    const qsizetype stride = dibStride(format.size.width(), format.bitsPerPixel);
    const int rows = int(std::min<qsizetype>(size / stride, format.size.height()));
    for (int row = 0; row < rows; ++row)
        convertDibRow(data + row * stride, format.bitsPerPixel, format.palette, canvasLine(canvas, format, row),
                      format.size.width());
}

// Paints one RLE8 bitmap over the canvas. Pairs (count, index) paint runs;
// a zero count starts an escape: 0 ends the line, 1 ends the bitmap, 2 moves
// the pen right and up by the next two bytes, 3 to 255 is that many indexes
// as they are, padded to an even length. Pixels the pen skips keep their
// colour; pixels past the right edge are dropped (a run does not wrap), and
// so is everything once the pen is above the top line.
class Rle8Decoder {
public:
    Rle8Decoder(const uchar *data, qsizetype size, const AviFrameFormat &format, QImage &canvas)
        : data_(data)
        , size_(size)
        , format_(format)
        , canvas_(canvas)
    {
    }

    void decode()
    {
        while (y_ < format_.size.height() && size_ - pos_ >= 2) {
            const uchar count = data_[pos_];
            const uchar value = data_[pos_ + 1];
            pos_ += 2;
            if (count > 0)
                paintRun(count, value);
            else if (!escape(value))
                return;
        }
    }

private:
    // Returns false at the end of the bitmap or of the data.
    bool escape(uchar code)
    {
        switch (code) {
        case 0:
            x_ = 0;
            ++y_;
            return true;
        case 1:
            return false;
        case 2:
            if (size_ - pos_ < 2)
                return false;
            moveRight(data_[pos_]);
            y_ += data_[pos_ + 1];
            pos_ += 2;
            return true;
        default:
            return paintLiteral(code);
        }
    }

    void paintRun(int count, uchar index)
    {
        QRgb *line = canvasLine(canvas_, format_, y_);
        const int end = std::min(x_ + count, format_.size.width());
        std::fill(line + x_, line + end, format_.palette[index]);
        moveRight(count);
    }

    bool paintLiteral(int count)
    {
        const int available = int(std::min<qsizetype>(count, size_ - pos_));
        QRgb *line = canvasLine(canvas_, format_, y_);
        const int end = std::min(x_ + available, format_.size.width());
        for (int x = x_; x < end; ++x)
            line[x] = format_.palette[data_[pos_ + (x - x_)]];
        moveRight(count);
        pos_ += count + (count & 1);
        return available == count;
    }

    // Once past the right edge the pen stays there, which keeps x small.
    void moveRight(int pixels) { x_ = std::min(x_ + pixels, format_.size.width()); }

    const uchar *data_;
    qsizetype size_;
    qsizetype pos_ = 0;
    int x_ = 0;
    int y_ = 0; // bitmap line, 0 being the first one stored
    const AviFrameFormat &format_;
    QImage &canvas_;
};

} // namespace

std::optional<AviClip> AviClip::load(const QByteArray &bytes, QString *error)
{
    auto fail = [error](const QString &message) -> std::optional<AviClip> {
        if (error)
            *error = message;
        return std::nullopt;
    };
    if (bytes.size() < 12 || readU32(bytes, 0) != fourCC("RIFF") || readU32(bytes, 8) != fourCC("AVI "))
        return fail(QStringLiteral("This is not an AVI file."));
    const Range riff{12, qsizetype(std::min<qint64>(8 + qint64(readU32(bytes, 4)), bytes.size()))};

    const auto headerList = findList(bytes, riff, fourCC("hdrl"));
    if (!headerList)
        return fail(QStringLiteral("The AVI file has no header list."));
    const auto video = findVideoStream(bytes, *headerList);
    if (!video)
        return fail(QStringLiteral("The AVI file has no video stream."));
    QString problem;
    const auto format = readFrameFormat(bytes, video->format, &problem);
    if (!format)
        return fail(problem);
    const auto movi = findList(bytes, riff, fourCC("movi"));
    if (!movi)
        return fail(QStringLiteral("The AVI file has no movi list."));

    AviClip clip;
    appendFrames(bytes, *movi, frameChunkIds(video->number), true, clip.frames_);
    if (clip.frames_.isEmpty())
        return fail(QStringLiteral("The AVI file has no video frames."));
    clip.format_ = *format;
    clip.intervalMs_ = intervalFromHeaders(bytes, findChunk(bytes, *headerList, fourCC("avih")), video->header);
    return clip;
}

QImage AviClip::frame(int index) const
{
    if (index < 0 || index >= frameCount())
        return {};
    if (canvas_.isNull() || canvasFrame_ > index)
        restartCanvas();
    while (canvasFrame_ < index) {
        ++canvasFrame_;
        const QByteArray &data = frames_[canvasFrame_];
        const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
        if (format_.rle8)
            Rle8Decoder(bytes, data.size(), format_, canvas_).decode();
        else
            decodeUncompressed(bytes, data.size(), format_, canvas_);
    }
    return canvas_;
}

// Before the first frame every pixel has colour index 0, as in a fresh bitmap.
void AviClip::restartCanvas() const
{
    canvas_ = QImage(format_.size, QImage::Format_RGB32);
    canvas_.fill(format_.palette[0]);
    canvasFrame_ = -1;
}
