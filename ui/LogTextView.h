#pragma once

#include <QAbstractScrollArea>

#include <string>
#include <vector>

// A read-only view of a whole log that lays out only the lines on screen, so a file of
// hundreds of megabytes shows at once and costs little more than its bytes.
class LogTextView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit LogTextView(QWidget* parent = nullptr);

    void setPlainText(const QString& text);
    void SetText(std::string utf8);
    void clear();
    QString toPlainText() const;
    int LineCount() const { return static_cast<int>(lineStarts.size()); }
    int FirstVisibleLine() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString Line(int index) const;
    void UpdateScrollBars();

    std::string text;
    std::vector<std::size_t> lineStarts;
    int longestLine = 0; // in bytes: a fair width for ASCII logs in a fixed-pitch font
};
