/*
 * Paints contacts per year as bars. Each year in the map gets an equal slot across the width, in
 * year order, and a bar scaled to the largest count, with its count above and the year below.
 * BarRect derives all geometry from the current size and font. paintEvent draws from BarRect, and
 * SetYears replaces the data.
 */
#include "ui/YearBars.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr int kMargin = 8;
constexpr int kGap = 4; // between bars, so that neighbours stay apart when narrow

} // namespace

YearBars::YearBars(QWidget* parent) : QWidget(parent) {
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setAccessibleName(QStringLiteral("Contacts per year"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void YearBars::SetYears(std::map<std::uint32_t, std::size_t> counts) {
    years = std::move(counts);
    // updateGeometry is needed because sizeHint grows with the number of years.
    updateGeometry();
    update();
}

QSize YearBars::sizeHint() const {
    // Each year asks for four digits' width plus the gap. With 8-pixel digits and 10 years that is
    // 16 + 10 × 36 = 376 pixels, above the 320 floor.
    const int yearWidth = fontMetrics().horizontalAdvance(QStringLiteral("0000")) + kGap;
    return {std::max(320, 2 * kMargin + BarCount() * yearWidth), 240};
}

QSize YearBars::minimumSizeHint() const {
    return {160, 4 * fontMetrics().height() + 2 * kMargin};
}

QRect YearBars::BarRect(std::uint32_t year) const {
    const auto found = years.find(year);
    if (found == years.end())
        return {};
    const int line = fontMetrics().height();
    const int index = static_cast<int>(std::distance(years.begin(), found));
    // A found year means the map is not empty, so the division is by at least 1. The slot stays at
    // least one pixel however narrow the widget is.
    const int slot = std::max(1, (width() - 2 * kMargin) / BarCount());
    const int top = kMargin + line;               // room for the count above the tallest bar
    const int bottom = height() - kMargin - line; // room for the year under every bar
    std::size_t most = 0;
    for (const auto& [_, contacts] : years)
        most = std::max(most, contacts);
    const int tallest = std::max(0, bottom - top);
    // Heights are proportional to the largest count: with 200 pixels to spare, 5 contacts out of a
    // most of 10 gives 100. If every count is zero, all bars are zero high.
    const int barHeight =
        most == 0 ? 0 : static_cast<int>(static_cast<double>(tallest) * found->second / most);
    // A few years would otherwise be slabs across the whole window.
    const int widest = 3 * fontMetrics().horizontalAdvance(QStringLiteral("0000"));
    // The bar is the slot minus the gap, at least 1 pixel wide and at most three years' label
    // width, and it is centred in its slot.
    const int barWidth = std::clamp(slot - kGap, 1, widest);
    return {kMargin + index * slot + (slot - barWidth) / 2, bottom - barHeight, barWidth,
            barHeight};
}

void YearBars::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    if (years.empty()) {
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("No dated contacts"));
        return;
    }
    const int line = fontMetrics().height();
    for (const auto& [year, contacts] : years) {
        const QRect bar = BarRect(year);
        painter.fillRect(bar, palette().color(QPalette::Highlight));
        // Labels may be wider than a narrow bar: centre them on it rather than clip them.
        const QString count = QString::number(contacts), name = QString::number(year);
        const int labelWidth = std::max({bar.width(), fontMetrics().horizontalAdvance(count) + 2,
                                         fontMetrics().horizontalAdvance(name) + 2});
        const int left = bar.center().x() - labelWidth / 2;
        painter.drawText(QRect(left, bar.top() - line, labelWidth, line), Qt::AlignCenter, count);
        // QRect::bottom() is top + height − 1, so the year label starts on the first row below the
        // bar.
        painter.drawText(QRect(left, bar.bottom() + 1, labelWidth, line), Qt::AlignCenter, name);
    }
}
