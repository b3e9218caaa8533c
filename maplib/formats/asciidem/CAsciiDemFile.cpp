#include "maplib/formats/asciidem/CAsciiDemFile.h"
#include "maplib/io/RecordFile.h"
#include "maplib/codecs/Diagnostics.h"

#include "maplib/core/CGeoViewPort.h"
#include "maplib/core/GridPicture.h"
#include "maplib/core/LegendBox.h"
#include "maplib/io/ZeroedBytes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string Lower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

std::string Fixed2(double value)
{
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    return error == std::errc() ? std::string(buffer, end) : std::string("0.00");
}

}  // namespace

// Whitespace-separated tokens of a text given whole, or of a file read a piece at a time: a token cut
// by the end of a piece is completed from the next one, so that a grid of any size is read row by
// row within one piece's memory (besides its heights).
class AsciiGridTokens {
public:
    explicit AsciiGridTokens(std::string_view text) : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()) {}
    explicit AsciiGridTokens(const io::RecordFile& file) : file_(&file) { p_ = end_ = piece_.data(); }

    // The next token, not taken; valid until the next call.
    std::string_view Peek()
    {
        SkipSpace();
        std::size_t n = 0;
        for (;;) {
            while (p_ + n < end_ && !IsSpace(p_[n]))
                ++n;
            if (p_ + n < end_ || !More())
                break;
        }
        return std::string_view(p_, n);
    }
    std::string_view Next()
    {
        const std::string_view token = Peek();
        p_ += token.size();
        return token;
    }
    // The characters not yet taken.
    std::uint64_t Left() const
    {
        return static_cast<std::uint64_t>(end_ - p_) + (file_ ? file_->Size() - fileAt_ : 0);
    }

    // The offset of the next token (or of the end) in the text or the file.
    std::uint64_t Offset() const
    {
        const char* q = p_;
        while (q < end_ && IsSpace(*q))
            ++q;
        if (file_)
            return fileAt_ - static_cast<std::uint64_t>(end_ - q);
        return static_cast<std::uint64_t>(q - begin_);
    }

    // The next token as a number: true when it is one whole.
    template <typename Number>
    bool Read(Number& value)
    {
        SkipSpace();
        for (;;) {
            const char* start = p_;
            if (start < end_ && *start == '+')
                ++start;
            const auto [stop, error] = std::from_chars(start, end_, value);
            // A number that reaches the end of the piece may go on in the next one.
            if (stop == end_ && More())
                continue;
            if (error != std::errc() || stop == start || (stop < end_ && !IsSpace(*stop)))
                return false;
            p_ = stop;
            return true;
        }
    }

private:
    static constexpr std::size_t PieceBytes = std::size_t{1} << 20;

    void SkipSpace()
    {
        for (;;) {
            while (p_ < end_ && IsSpace(*p_))
                ++p_;
            if (p_ < end_ || !More())
                return;
        }
    }
    // Reads the next piece of the file after what is left of this one; false at the end of the file
    // (or when the file gives no more: it shrank since it was opened).
    bool More()
    {
        if (!file_ || fileAt_ >= file_->Size())
            return false;
        const auto keep = static_cast<std::size_t>(end_ - p_);
        // A token longer than a piece is neither a keyword nor a number.
        if (keep >= PieceBytes)
            return false;
        const auto length = static_cast<std::size_t>(std::min<std::uint64_t>(PieceBytes, file_->Size() - fileAt_));
        // What is left of this piece moves to the front; the next piece follows it.
        if (keep > 0)
            std::memmove(piece_.data(), p_, keep);
        piece_.resize(keep + length);
        if (!file_->ReadAt(fileAt_, piece_.data() + keep, length)) {
            fileAt_ = file_->Size();
            piece_.resize(keep);
            p_ = piece_.data();
            end_ = p_ + keep;
            return false;
        }
        fileAt_ += length;
        p_ = piece_.data();
        end_ = p_ + piece_.size();
        return true;
    }

    const io::RecordFile* file_ = nullptr;
    std::uint64_t fileAt_ = 0;
    std::vector<char> piece_;
    const char* begin_ = nullptr;
    const char* p_ = nullptr;
    const char* end_ = nullptr;
};

CAsciiDemFile::CAsciiDemFile() { m_nKind = MAPFILE_ASCIIDEM; }

CAsciiDemFile::~CAsciiDemFile() = default;

int CAsciiDemFile::Read(const char* path, int headerOnly)
{
    WholeFileRefusal why;
    const auto file = path ? io::RecordFile::Open(path, MaxWholeFileBytes, &why) : std::nullopt;
    std::uint64_t stoppedAt = 0;
    if (file) {
        AsciiGridTokens tokens(*file);
        if (ReadTokens(tokens, headerOnly, &stoppedAt))
            return 1;
    }
    // A grid that cannot be opened says why (past the cap, no regular file, the system's reason) on a
    // line of its own after the reader's own words.
    const std::string fileName = QString::fromLocal8Bit(path ? path : "").toStdString();
    ShowDiagnosticAt(fileName, DiagnosticUnit::Offset, file ? static_cast<std::int64_t>(stoppedAt) : -1,
                     "파일 열기 에러:" + fileName + (why.reason.empty() ? std::string() : "\n" + why.reason));
    return 0;
}

int CAsciiDemFile::ReadText(std::string_view text, int headerOnly, std::size_t* stoppedAt)
{
    AsciiGridTokens tokens(text);
    std::uint64_t at = 0;
    const int read = ReadTokens(tokens, headerOnly, &at);
    if (stoppedAt)
        *stoppedAt = static_cast<std::size_t>(at);
    return read;
}

int CAsciiDemFile::ReadTokens(AsciiGridTokens& tokens, int headerOnly, std::uint64_t* stoppedAt)
{
    // Where the reading stopped, whichever way it ends.
    struct StopMark {
        const AsciiGridTokens& tokens;
        std::uint64_t* at;
        ~StopMark()
        {
            if (at)
                *at = tokens.Offset();
        }
    } mark{tokens, stoppedAt};
    std::optional<long long> columns, rows;
    std::optional<double> x, y, cell;
    bool xCentre = false, yCentre = false;
    double noData = DefaultNoData;
    // Keywords until the first number.
    for (;;) {
        const std::string_view peek = tokens.Peek();
        if (peek.empty() || !std::isalpha(static_cast<unsigned char>(peek.front())))
            break;
        const std::string keyword = Lower(tokens.Next());
        if (keyword == "ncols" || keyword == "nrows") {
            long long value;
            if (!tokens.Read(value))
                return 0;
            (keyword == "ncols" ? columns : rows) = value;
            continue;
        }
        double value;
        if (!tokens.Read(value) || !std::isfinite(value))
            return 0;
        if (keyword == "xllcorner" || keyword == "xllcenter") {
            x = value;
            xCentre = keyword == "xllcenter";
        } else if (keyword == "yllcorner" || keyword == "yllcenter") {
            y = value;
            yCentre = keyword == "yllcenter";
        } else if (keyword == "cellsize") {
            cell = value;
        } else if (keyword == "nodata_value") {
            noData = value;
        } else {
            return 0;
        }
    }
    if (!columns || !rows || !x || !y || !cell || *columns < 1 || *rows < 1 || *columns > INT32_MAX || *rows > INT32_MAX ||
        !(*cell > 0))
        return 0;
    // Every value takes at least two characters (itself and a separator), which bounds the grid by
    // the text before anything is allocated.
    const auto cells = static_cast<std::uint64_t>(*columns) * static_cast<std::uint64_t>(*rows);
    if (!headerOnly && cells > tokens.Left() / 2 + 1)
        return 0;

    std::vector<float> heights;
    float minimum = 0, maximum = 0;
    const float noDataValue = static_cast<float>(noData);
    if (!headerOnly) {
        heights.reserve(static_cast<std::size_t>(cells));
        io::AskForHugePages(heights.data(), heights.capacity() * sizeof(float));
        heights.resize(static_cast<std::size_t>(cells));
        const auto width = static_cast<std::size_t>(*columns);
        const auto height = static_cast<std::size_t>(*rows);
        bool any = false;
        for (std::size_t line = 0; line < height; ++line) {
            // The first line of values is the northern row.
            float* row = heights.data() + (height - 1 - line) * width;
            for (std::size_t c = 0; c < width; ++c) {
                float value;
                if (!tokens.Read(value))
                    return 0;
                row[c] = value;
                // A value that is not a height ("nan", "inf") counts as no data.
                if (value == noDataValue || !std::isfinite(value))
                    continue;
                if (!any) {
                    minimum = maximum = value;
                    any = true;
                } else {
                    minimum = std::min(minimum, value);
                    maximum = std::max(maximum, value);
                }
            }
        }
    }

    const double cellSize = *cell;
    const double minX = *x - (xCentre ? cellSize / 2 : 0);
    const double minY = *y - (yCentre ? cellSize / 2 : 0);
    m_nColumns = static_cast<int>(*columns);
    m_nRows = static_cast<int>(*rows);
    m_fCellSize = static_cast<float>(cellSize);
    m_fNoData = noDataValue;
    m_Bound = CGeoBound(minX, minX + m_nColumns * cellSize, minY, minY + m_nRows * cellSize);
    m_Heights = std::move(heights);
    m_fMinimum = minimum;
    m_fMaximum = maximum;
    m_Picture = QImage();
    return 1;
}

void CAsciiDemFile::SetValue(int column, int row, float height)
{
    if (column < 0 || row < 0 || column >= m_nColumns || row >= m_nRows || m_Heights.empty())
        return;
    m_Heights[static_cast<std::size_t>(row) * static_cast<std::size_t>(m_nColumns) + static_cast<std::size_t>(column)] = height;
    if (height == m_fNoData || !std::isfinite(height))
        return;
    m_fMaximum = std::max(m_fMaximum, height);
    m_fMinimum = std::min(m_fMinimum, height);
}

float CAsciiDemFile::GetValue(int column, int row) const
{
    if (column < 0 || row < 0 || column >= m_nColumns || row >= m_nRows || m_Heights.empty())
        return m_fNoData;
    return m_Heights[static_cast<std::size_t>(row) * static_cast<std::size_t>(m_nColumns) + static_cast<std::size_t>(column)];
}

long CAsciiDemFile::WorldToColumn(double x) const
{
    const double column = (x - m_Bound.minx) / m_fCellSize;
    return std::isfinite(column) ? static_cast<long>(std::clamp(column, -2.0e9, 2.0e9)) : 0;
}

long CAsciiDemFile::WorldToRow(double y) const
{
    const double row = (y - m_Bound.miny) / m_fCellSize;
    return std::isfinite(row) ? static_cast<long>(std::clamp(row, -2.0e9, 2.0e9)) : 0;
}

int CAsciiDemFile::ClassOf(float height) const
{
    if (height == m_fNoData || !std::isfinite(height) || !(m_fMaximum > m_fMinimum))
        return 0;
    const double step = (static_cast<double>(m_fMaximum) - m_fMinimum) / m_nClasses;
    const double k = (height - static_cast<double>(m_fMinimum)) / step;
    // The maximum falls in the last class.
    return static_cast<int>(std::clamp(k, 0.0, static_cast<double>(m_nClasses - 1)));
}

int CAsciiDemFile::MakeBitmap(int classes)
{
    if (classes < 1 || classes > MaxClasses)
        return 0;
    m_nClasses = classes;
    const double s = 255.0 / classes;
    m_Colours.assign(256, qRgb(255, 255, 255));
    for (int j = 1; j <= classes; ++j) {
        const int grey = static_cast<int>(j * s);
        m_Colours[static_cast<std::size_t>(j - 1)] = qRgb(grey, grey, grey);
    }
    m_Picture = QImage();
    if (m_Heights.empty())
        return 1;
    QImage picture(m_nColumns, m_nRows, QImage::Format_Indexed8);
    if (picture.isNull())
        return 1;
    picture.setColorTable(QList<QRgb>(m_Colours.begin(), m_Colours.end()));
    for (int r = 0; r < m_nRows; ++r) {
        uchar* line = picture.scanLine(m_nRows - 1 - r);
        const float* row = m_Heights.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(m_nColumns);
        for (int c = 0; c < m_nColumns; ++c)
            line[c] = static_cast<uchar>(ClassOf(row[c]));
    }
    m_Picture = std::move(picture);
    return 1;
}

int CAsciiDemFile::Draw(CGeoViewPort* view)
{
    if (!view || m_Picture.isNull())
        return 0;
    DrawGridPicture(view, m_Picture, m_Bound.minx, m_Bound.miny, m_fCellSize, 0, 0);
    return 1;
}

void CAsciiDemFile::GetTypeSymbolText(int index, std::string& text)
{
    text.clear();
    if (index < 0 || index >= m_nClasses)
        return;
    const double minimum = m_fMinimum;
    const double step = (static_cast<double>(m_fMaximum) - minimum) / m_nClasses;
    text = Fixed2(minimum + index * step) + "-" + Fixed2(minimum + (index + 1) * step);
}

void CAsciiDemFile::DrawTypeSymbol(gdi::HDC dc, const RECT* rect, int index)
{
    if (!dc || !rect)
        return;
    if (index == -1 || index < 0 || index >= m_nClasses || m_Colours.empty()) {
        DrawLegendBox(dc, rect, index == -1 ? "ASC" : nullptr, RGB(64, 64, 64), RGB(0, 0, 0), RGB(192, 192, 192));
        return;
    }
    const QRgb colour = m_Colours[static_cast<std::size_t>(index)];
    gdi::HPEN oldPen = dc->SelectObject(gdi::CreatePen(PS_SOLID, 0, RGB(0, 0, 0)));
    gdi::HBRUSH oldBrush = dc->SelectObject(gdi::CreateSolidBrush(RGB(qRed(colour), qGreen(colour), qBlue(colour))));
    dc->Rectangle(rect->left, rect->top, rect->right, rect->bottom);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}
