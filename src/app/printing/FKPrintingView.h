#pragma once

#include "FKPrintLayout.h"

#include <QFont>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

class QAbstractItemModel;
class QPainter;
class QPrinter;
class QRectF;
class QTableView;

// The pages of a print: the rows of an on-screen table in its columns, under a header of title lines
// on every page, with an optional summary line at the end. It keeps what the table showed when it was
// made and lays it out on the paper the printer has when it prints.
class FKPrintingView {
public:
    // A model names its columns for printing through headerData(section, Qt::Horizontal, this role).
    static constexpr int ColumnIdentifierRole = Qt::UserRole + 100;

    struct Column {
        int section = 0;
        QString identifier;
        QString title;
        double width = 0;
        bool rightAligned = false;
    };
    // Per row, one value per column: a text or an image (QImage); nothing prints as an empty text.
    using Cells = std::vector<std::vector<QVariant>>;

    // The table's rows, and its visible columns in their on-screen order.
    FKPrintingView(const QTableView& table, QStringList titleLines);
    FKPrintingView(QStringList titleLines, std::vector<Column> columns, Cells cells);
    virtual ~FKPrintingView();
    FKPrintingView(const FKPrintingView&) = delete;
    FKPrintingView& operator=(const FKPrintingView&) = delete;

    // The visible columns of `table` in visual order: title, width and alignment from its header and
    // its model.
    static std::vector<Column> columnsOf(const QTableView& table);
    // What the model shows: its display text, or its decoration as an image where there is no text.
    static Cells cellsOf(const QAbstractItemModel& model, const std::vector<Column>& columns);

    // Today as every shown date is written, for the title lines.
    static QString todayInLocaleFormat();

    const QStringList& titleLines() const { return _titleLines; }
    // A bold line under the rows: each text under the column of that identifier, the others empty.
    void setColumnTotals(const QHash<QString, QString>& textsByIdentifier);
    // What was printed, as a file would be named ("Checking register"); the first title line unless set.
    void setDocumentName(const QString& name) { _documentName = name; }
    QString documentName() const { return _documentName.isEmpty() ? _titleLines.value(0) : _documentName; }
    void setSummary(const QString& summary) { _summary = summary; }
    const QString& summary() const { return _summary; }

    // The layout on the printer's paper and margins in points (the right and bottom margins taken
    // equal to the left and top ones), the columns sized from the printed texts.
    FKPrintLayout layoutFor(const QPrinter& printer) const;
    virtual int pageCount(const FKPrintLayout& layout) const { return layout.pageCount(); }
    // Draws every page at 72 dots per inch on the whole paper, in landscape when the columns do not
    // fit a portrait page; false when the printer could not be drawn on (a file that cannot be
    // written).
    bool print(QPrinter& printer) const;

protected:
    // Page `page`, counted from 0, in coordinates where the pages stand one below the other.
    virtual void drawPage(QPainter& painter, const FKPrintLayout& layout, int page) const;
    // The title lines, the first bold, and "Page N" bold on the right of the first line.
    void drawTitles(QPainter& painter, const FKPrintLayout& layout, int page) const;
    void drawText(QPainter& painter, const QRectF& rect, const QString& text, bool bold, bool right) const;
    const QFont& printFont() const { return _font; }

private:
    std::vector<FKPrintLayout::ColumnNeed> columnNeeds(const QPrinter& printer) const;
    bool draw(QPrinter& printer, const FKPrintLayout& layout) const;
    void drawColumnHeaders(QPainter& painter, const FKPrintLayout& layout, int page) const;
    void drawItem(QPainter& painter, const FKPrintLayout& layout, int item) const;
    void drawInColumns(QPainter& painter, const FKPrintLayout& layout, const QRectF& rect,
                       const std::vector<QVariant>& values, bool bold = false) const;
    // The rows and the line of column totals, if any.
    int lineCount() const { return static_cast<int>(_cells.size() + (_totals.empty() ? 0 : 1)); }

    QStringList _titleLines;
    std::vector<Column> _columns;
    Cells _cells;
    std::vector<QVariant> _totals;
    QString _summary;
    QString _documentName;
    QFont _font;
    QFont _boldFont;
};
