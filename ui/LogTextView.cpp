/*
 * Keeps a log as UTF-8 bytes with a table of where each line begins, and paints only the rows that
 * fit in the viewport. SetText builds that table and the longest line's length in one pass.
 * UpdateScrollBars turns them into scroll ranges: the vertical value counts lines and the
 * horizontal value counts pixels. paintEvent reads both and lays out each visible line through
 * Line. Resizes, font changes and key presses keep the scroll bars and the painting in step.
 */
#include "ui/LogTextView.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cstring>

LogTextView::LogTextView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
}

void LogTextView::setPlainText(const QString& plain) {
    SetText(plain.toStdString());
}

// Each pass records where a line begins, then finds its newline with memchr. Empty text, or text
// ending in '\n', still gets a last empty line, so LineCount is never below 1. For "a\nbc" the
// starts are 0 and 2 and longestLine is 2.
void LogTextView::SetText(std::string utf8) {
    text = std::move(utf8);
    lineStarts.clear();
    longestLine = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    const char* line = begin;
    while (true) {
        lineStarts.push_back(static_cast<std::size_t>(line - begin));
        const void* newline = std::memchr(line, '\n', static_cast<std::size_t>(end - line));
        const char* lineEnd = newline ? static_cast<const char*>(newline) : end;
        // Capping a line at 1<<20 bytes keeps the pixel width that UpdateScrollBars multiplies
        // from it well inside an int.
        longestLine = std::max(longestLine,
                               static_cast<int>(std::min<std::ptrdiff_t>(lineEnd - line, 1 << 20)));
        if (!newline)
            break;
        line = lineEnd + 1;
    }
    // The scroll bars are reset before their ranges are recomputed, so a new text opens at its top
    // left.
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    UpdateScrollBars();
    viewport()->update();
}

void LogTextView::clear() {
    SetText({});
}

QString LogTextView::toPlainText() const {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString LogTextView::Line(int index) const {
    const std::size_t start = lineStarts[static_cast<std::size_t>(index)];
    // The next line's start minus one is this line's '\n'. The last line runs to the end of the
    // text.
    std::size_t end =
        index + 1 < LineCount() ? lineStarts[static_cast<std::size_t>(index) + 1] - 1 : text.size();
    // A line ending in CRLF is shown without its '\r'.
    if (end > start && text[end - 1] == '\r')
        --end;
    // A single line of hundreds of megabytes is shown in part, never laid out whole.
    const std::size_t shown = std::min<std::size_t>(end - start, 1 << 16);
    return QString::fromUtf8(text.data() + start, static_cast<qsizetype>(shown));
}

int LogTextView::FirstVisibleLine() const {
    return verticalScrollBar()->value();
}

void LogTextView::UpdateScrollBars() {
    const QFontMetrics metrics(font());
    const int lineHeight = std::max(1, metrics.lineSpacing());
    const int visibleLines = std::max(1, viewport()->height() / lineHeight);
    // The largest value leaves a full last page: 100 lines with 30 visible gives the range 0..70.
    verticalScrollBar()->setRange(0, std::max(0, LineCount() - visibleLines));
    verticalScrollBar()->setPageStep(visibleLines);
    verticalScrollBar()->setSingleStep(1);
    // The width is the line's byte count times the advance of 'M', plus 8 for the 4-pixel margin
    // that paintEvent leaves at each side.
    const int contentWidth = longestLine * metrics.horizontalAdvance(QLatin1Char('M')) + 8;
    horizontalScrollBar()->setRange(0, std::max(0, contentWidth - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(metrics.horizontalAdvance(QLatin1Char('M')) * 4);
}

void LogTextView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::Text));
    const QFontMetrics metrics(font());
    const int lineHeight = std::max(1, metrics.lineSpacing());
    const int first = FirstVisibleLine();
    const int x = 4 - horizontalScrollBar()->value();
    // y is the baseline of each row. The loop stops once a row's top lies below the viewport, or
    // when the lines run out.
    for (int row = 0, y = metrics.ascent(); y - metrics.ascent() < viewport()->height();
         ++row, y += lineHeight) {
        const int index = first + row;
        if (index >= LineCount())
            break;
        painter.drawText(x, y, Line(index));
    }
}

void LogTextView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void LogTextView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        UpdateScrollBars();
}

void LogTextView::keyPressEvent(QKeyEvent* event) {
    QScrollBar* vertical = verticalScrollBar();
    QScrollBar* horizontal = horizontalScrollBar();
    switch (event->key()) {
    case Qt::Key_Up:
        vertical->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
    case Qt::Key_Down:
        vertical->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    case Qt::Key_PageUp:
        vertical->triggerAction(QAbstractSlider::SliderPageStepSub);
        break;
    case Qt::Key_PageDown:
        vertical->triggerAction(QAbstractSlider::SliderPageStepAdd);
        break;
    case Qt::Key_Left:
        horizontal->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
    case Qt::Key_Right:
        horizontal->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    // Home goes to the start of the lines; Ctrl+Home also goes to the first line. Only Ctrl+End
    // moves, to the last page.
    case Qt::Key_Home:
        if (event->modifiers() & Qt::ControlModifier)
            vertical->setValue(0);
        horizontal->setValue(0);
        break;
    case Qt::Key_End:
        if (event->modifiers() & Qt::ControlModifier)
            vertical->setValue(vertical->maximum());
        break;
    default:
        // Keys not handled here go to the base class, and the return skips the repaint below.
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    viewport()->update();
}
