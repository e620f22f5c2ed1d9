/*
 * Prints a table from a copy of its visible columns and cells taken at construction, so later
 * changes in the table do not reach the paper. print() sets the printer to points, has layoutFor()
 * measure the texts and fit the columns, and turns the page when they do not fit. draw() then runs
 * through the chosen pages and calls drawPage(), which a subclass may replace. Headers, rows and
 * totals share drawInColumns(), which keeps them aligned. Cells, totals and column spans are
 * matched by position, so their order has to stay that of the columns.
 */
#include "FKPrintingView.h"

#include "Clock.h"
#include "InternalInconsistencyException.h"
#include "QtText.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QTableView>

#include <algorithm>

namespace {
QRectF toQRectF(const FKPrintLayout::Rect& rect) {
    return {rect.x, rect.y, rect.width, rect.height};
}

// A picture of a cell as an image, or nothing.
QImage imageOf(const QVariant& decoration) {
    switch (decoration.typeId()) {
    case QMetaType::QImage:
        return decoration.value<QImage>();
    case QMetaType::QPixmap:
        return decoration.value<QPixmap>().toImage();
    case QMetaType::QIcon: {
        QIcon icon = decoration.value<QIcon>();
        QList<QSize> sizes = icon.availableSizes();
        // An icon that names no sizes is asked for 16 by 16; otherwise the last listed size is
        // taken.
        return icon.pixmap(sizes.isEmpty() ? QSize(16, 16) : sizes.last()).toImage();
    }
    default:
        return {};
    }
}
// Only names and memos may be cut on paper; dates, money and marks print whole.
bool isElidable(const QString& identifier) {
    // These are the identifiers a model gives under ColumnIdentifierRole, not the translated
    // titles.
    static const QStringList kElidable{"payeeName", "memo", "category", "name"};
    return kElidable.contains(identifier);
}
} // namespace

QString FKPrintingView::todayInLocaleFormat() {
    return toDateText(Clock::now());
}

FKPrintingView::FKPrintingView(const QTableView& table, QStringList titleLines)
    : FKPrintingView(std::move(titleLines), columnsOf(table), {}) {
    // The delegated constructor has already stored the columns, so the cells can be read by them
    // here. A table without a model prints with no columns and no rows.
    if (table.model()) _cells = cellsOf(*table.model(), _columns);
}

FKPrintingView::FKPrintingView(QStringList titleLines, std::vector<Column> columns, Cells cells)
    : _titleLines(std::move(titleLines)), _columns(std::move(columns)), _cells(std::move(cells)),
      _font("Helvetica", 9), _boldFont(_font) {
    _boldFont.setBold(true);
    // columnNeeds() and drawInColumns() index a row by column number without a check, so a short
    // row would be read past its end.
    for (const auto& row : _cells)
        assertThat(row.size() == _columns.size(), "a printed row has one value per column");
}

FKPrintingView::~FKPrintingView() = default;

std::vector<FKPrintingView::Column> FKPrintingView::columnsOf(const QTableView& table) {
    std::vector<Column> columns;
    const QAbstractItemModel* model = table.model();
    const QHeaderView* header = table.horizontalHeader();
    if (!model) return columns;
    // Goes by the order on screen, which differs from the model's once a column has been dragged.
    // With section 2 dragged to the front and section 1 hidden, sections 0 to 2 give the columns
    // 2, 0.
    for (int visual = 0; visual < header->count(); ++visual) {
        int section = header->logicalIndex(visual);
        if (header->isSectionHidden(section)) continue;
        Column column;
        column.section = section;
        column.identifier = model->headerData(section, Qt::Horizontal, ColumnIdentifierRole).toString();
        column.title = model->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
        column.width = header->sectionSize(section);
        // A model that gives no alignment yields 0 here, and the column is set left.
        auto alignment =
            Qt::Alignment(model->headerData(section, Qt::Horizontal, Qt::TextAlignmentRole).toInt());
        column.rightAligned = alignment.testFlag(Qt::AlignRight);
        columns.push_back(column);
    }
    return columns;
}

FKPrintingView::Cells FKPrintingView::cellsOf(const QAbstractItemModel& model,
                                              const std::vector<Column>& columns) {
    Cells cells(static_cast<size_t>(model.rowCount()));
    for (int row = 0; row < model.rowCount(); ++row) {
        auto& values = cells[static_cast<size_t>(row)];
        values.reserve(columns.size());
        for (const Column& column : columns) {
            QModelIndex index = model.index(row, column.section);
            QString text = model.data(index, Qt::DisplayRole).toString();
            // Text wins over a picture: the decoration is asked for just when the cell shows no
            // text. Each stored value is thus either a QImage or a string, which is how the
            // measuring and drawing code tells them apart.
            QImage image = text.isEmpty() ? imageOf(model.data(index, Qt::DecorationRole)) : QImage();
            values.push_back(image.isNull() ? QVariant(text) : QVariant(image));
        }
    }
    return cells;
}

void FKPrintingView::setColumnTotals(const QHash<QString, QString>& textsByIdentifier) {
    // Rebuilt with one entry per column, empty where the hash has no text, so that totals can be
    // indexed like a row of cells.
    _totals.clear();
    for (const Column& column : _columns)
        _totals.emplace_back(textsByIdentifier.value(column.identifier));
}

FKPrintLayout FKPrintingView::layoutFor(const QPrinter& printer) const {
    QPageLayout page = printer.pageLayout();
    QRectF paper = page.fullRect(QPageLayout::Point);
    QMarginsF margins = page.margins(QPageLayout::Point);
    FKPrintLayout::Paper points{static_cast<float>(paper.width()), static_cast<float>(paper.height()),
                                static_cast<float>(margins.left()), static_cast<float>(margins.top())};
    // The number of title lines, the line count and whether there is a summary go in first; the
    // column widths follow from the measured texts. All lengths are in points.
    FKPrintLayout layout(points, static_cast<int>(_titleLines.size()), lineCount(), !_summary.isEmpty());
    layout.fitColumns(columnNeeds(printer));
    return layout;
}

// Each column as wide as its widest printed text, the totals' included, in points, and a point to
// spare, so that a text measured to fit is not cut.
std::vector<FKPrintLayout::ColumnNeed> FKPrintingView::columnNeeds(const QPrinter& printer) const {
    QFontMetricsF metrics(_font, &printer);
    QFontMetricsF bold(_boldFont, &printer);
    // Text is measured in the printer's own dots. At 600 dots per inch an advance of 500 becomes
    // 500 * 72 / 600 = 60 points. The max() keeps a reported 0 from dividing.
    double toPoints = 72.0 / std::max(1, printer.logicalDpiX());
    std::vector<FKPrintLayout::ColumnNeed> needs;
    for (size_t c = 0; c < _columns.size(); ++c) {
        // Starts from the title's width and counts as empty until a cell or a total has content; a
        // title alone does not make a column filled.
        FKPrintLayout::ColumnNeed need{metrics.horizontalAdvance(_columns[c].title) * toPoints,
                                       isElidable(_columns[c].identifier), true};
        for (const auto& row : _cells) {
            const QVariant& value = row[c];
            bool image = value.typeId() == QMetaType::QImage;
            // A picture needs a width of one line height, whatever its size in pixels, because it
            // is scaled into its cell when drawn.
            double width =
                image ? FKPrintLayout::kLineHeight : metrics.horizontalAdvance(value.toString()) * toPoints;
            need.width = std::max(need.width, width);
            need.empty = need.empty && !image && value.toString().isEmpty();
        }
        // Totals are drawn bold, and are therefore measured with the bold font. Without totals the
        // vector is empty and must not be indexed.
        if (!_totals.empty() && !_totals[c].toString().isEmpty()) {
            need.width = std::max(need.width, bold.horizontalAdvance(_totals[c].toString()) * toPoints);
            need.empty = false;
        }
        need.width += 1.0;
        needs.push_back(need);
    }
    return needs;
}

bool FKPrintingView::print(QPrinter& printer) const {
    // At 72 dots per inch one painter unit is one point, the unit of the layout. Set before
    // layoutFor(), which measures with this printer.
    printer.setResolution(72);
    // Puts the origin at the paper's corner instead of the margin's; the layout adds the margins
    // itself, and they would otherwise count twice.
    printer.setFullPage(true);
    // A row too wide for portrait turns this print's page; the printer keeps the user's choice.
    QPageLayout::Orientation chosen = printer.pageLayout().orientation();
    FKPrintLayout layout = layoutFor(printer);
    // Landscape is tried just once, and its layout is used even if the columns still do not fit.
    if (!layout.columnsFit() && chosen == QPageLayout::Portrait) {
        printer.setPageOrientation(QPageLayout::Landscape);
        // Width and height have changed places, so columns, lines per page and the page count all
        // have to be worked out again.
        layout = layoutFor(printer);
    }
    bool printed = draw(printer, layout);
    // Runs after a failed drawing too, since draw() reports failure by its result.
    printer.setPageOrientation(chosen);
    return printed;
}

bool FKPrintingView::draw(QPrinter& printer, const FKPrintLayout& layout) const {
    int first = 0;
    int last = pageCount(layout) - 1;
    if (printer.printRange() == QPrinter::PageRange) {
        // The printer counts pages from 1, the layout from 0. Pages 2 to 9 of a five-page print
        // become 1 to 4. A range beyond the last page leaves the loop with nothing to draw.
        first = std::max(first, printer.fromPage() - 1);
        last = std::min(last, printer.toPage() - 1);
    }
    QPainter painter;
    // Fails when the printer cannot start, for instance because its output file cannot be opened;
    // printOrAlert() then tells the user.
    if (!painter.begin(&printer)) return false;
    for (int page = first; page <= last; ++page) {
        // begin() has already opened the first sheet, so a new one is needed just between pages.
        if (page > first) printer.newPage();
        painter.save();
        // The layout places pages below one another in a single tall space. On paper 842 points
        // high, page index 2 begins at 1684 and is moved up by that much to land on its sheet.
        painter.translate(0, -page * static_cast<double>(layout.paper().height));
        drawPage(painter, layout, page);
        painter.restore();
    }
    return painter.end();
}

void FKPrintingView::drawPage(QPainter& painter, const FKPrintLayout& layout, int page) const {
    drawTitles(painter, layout, page);
    drawColumnHeaders(painter, layout, page);
    int first = page * layout.itemsPerPage();
    // The last page may be short: with 40 items a page and 93 in total, page index 2 draws items
    // 80 to 92.
    int end = std::min(first + layout.itemsPerPage(), layout.itemCount());
    for (int item = first; item < end; ++item)
        drawItem(painter, layout, item);
}

void FKPrintingView::drawTitles(QPainter& painter, const FKPrintLayout& layout, int page) const {
    QRectF header = toQRectF(layout.rectForPageHeader(page));
    for (int line = 0; line < _titleLines.size(); ++line)
        drawText(painter,
                 QRectF(header.x(), header.y() + line * FKPrintLayout::kLineHeight, header.width(),
                        FKPrintLayout::kLineHeight),
                 _titleLines[line], line == 0, false);
    // Given the whole header but drawn at its top right, so the number shares a line with the
    // first title.
    drawText(painter, header, QCoreApplication::translate("FKPrintingView", "Page %1").arg(page + 1), true,
             true);
}

void FKPrintingView::drawColumnHeaders(QPainter& painter, const FKPrintLayout& layout, int page) const {
    QRectF header = toQRectF(layout.rectForPageHeader(page));
    std::vector<QVariant> titles;
    titles.reserve(_columns.size());
    for (const Column& column : _columns)
        titles.emplace_back(column.title);
    // Drawn through the same spans as the cells, so each title stands over its column and follows
    // its alignment.
    drawInColumns(painter, layout, header.translated(0, FKPrintLayout::kColumnTitlesOffset), titles);
    painter.save();
    painter.setPen(QPen(QColor::fromRgbF(0.5, 0.5, 0.5), 2.0));
    double y = header.y() + FKPrintLayout::kRuleOffset;
    double left = layout.paper().leftMargin;
    // The left margin is used on both sides, so the rule ends as far from the right edge as it
    // starts from the left.
    painter.drawLine(QPointF(left, y), QPointF(layout.paper().width - left, y));
    painter.restore();
}

// The rows, the column totals, then an empty line, then the summary.
void FKPrintingView::drawItem(QPainter& painter, const FKPrintLayout& layout, int item) const {
    // With 10 rows, totals and a lineCount() of 11, items 0 to 9 are rows and 10 is the totals.
    // Item 11 matches no branch and stays blank, and 12 is the summary.
    QRectF rect = toQRectF(layout.rectForItem(item));
    auto rows = static_cast<int>(_cells.size());
    if (item < rows)
        drawInColumns(painter, layout, rect, _cells[static_cast<size_t>(item)]);
    else if (item == rows && !_totals.empty())
        drawInColumns(painter, layout, rect, _totals, true);
    else if (item == lineCount() + 1)
        drawText(painter, rect, _summary, true, true);
}

void FKPrintingView::drawInColumns(QPainter& painter, const FKPrintLayout& layout, const QRectF& rect,
                                   const std::vector<QVariant>& values, bool bold) const {
    // The spans' x counts from the left edge of the line's rectangle. The values need at least as
    // many entries as there are spans.
    const auto& spans = layout.columnSpans();
    for (size_t i = 0; i < spans.size(); ++i) {
        QRectF cell(rect.x() + spans[i].x, rect.y(), spans[i].width, rect.height());
        bool right = _columns[i].rightAligned;
        if (values[i].typeId() != QMetaType::QImage) {
            drawText(painter, cell, values[i].toString(), bold, right);
            continue;
        }
        // Scaled into the cell in its own proportions, aligned as the column's texts.
        QImage image = values[i].value<QImage>();
        // A picture of 32 by 16 in a cell of 12 by 12 becomes 12 by 6 and starts 3 points below
        // the cell's top. Smaller pictures are enlarged in the same way.
        QSizeF size = QSizeF(image.size()).scaled(cell.size(), Qt::KeepAspectRatio);
        QPointF corner(right ? cell.right() - size.width() : cell.x(),
                       cell.y() + (cell.height() - size.height()) / 2);
        painter.drawImage(QRectF(corner, size), image);
    }
}

void FKPrintingView::drawText(QPainter& painter, const QRectF& rect, const QString& text, bool bold,
                              bool right) const {
    const QFont& font = bold ? _boldFont : _font;
    painter.setFont(font);
    painter.setPen(Qt::black);
    // Measured for the device being painted on, as screen metrics could differ from the printer's.
    // A text that fits is left whole; a longer one loses its middle, so its beginning and end stay
    // readable.
    QString shown = QFontMetricsF(font, painter.device())
                        .elidedText(text, Qt::ElideMiddle, rect.width(), Qt::TextSingleLine);
    painter.drawText(rect, Qt::AlignTop | (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::TextSingleLine,
                     shown);
}
