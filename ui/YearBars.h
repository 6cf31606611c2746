#pragma once

#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <map>

// Contacts per year as bars, the year under each bar and its count above.
class YearBars : public QWidget {
    Q_OBJECT
public:
    explicit YearBars(QWidget* parent = nullptr);

    void SetYears(std::map<std::uint32_t, std::size_t> years);
    int BarCount() const { return static_cast<int>(years.size()); }
    // Where a year's bar is drawn in the widget's current size; empty for a year not shown.
    QRect BarRect(std::uint32_t year) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::map<std::uint32_t, std::size_t> years;
};
