#pragma once

#include <QWidget>

#include <memory>

class FKIconGrid;

// The 8 by 8 grid of account and category icons. A click chooses the icon under it; a double click
// also closes the grid's window.
class FKIconGridView : public QWidget {
    Q_OBJECT
public:
    explicit FKIconGridView(QWidget* parent = nullptr);
    ~FKIconGridView() override;

    int selectedIndex() const;
    // Repaints only when the choice changes; -1 chooses none.
    void setSelectedIndex(int index);
    QSize sizeHint() const override;

signals:
    void iconChosen(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QRectF cellRect(int index) const;

    std::unique_ptr<FKIconGrid> _grid;
};
