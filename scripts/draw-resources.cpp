// Draws the program's images and renders the user guide once; the results are committed, so a build
// needs neither. Run through scripts/draw-resources.
#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTextDocument>

#include <cmath>
#include <cstdio>

namespace {
// Relative, so the program must run from the directory that holds resources.
const QString kImages = "resources/images/";

// A new QImage has undefined pixels, so it is cleared first; the alpha channel keeps whatever is
// not painted see-through.
QImage canvas(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// A failed write is reported and the remaining images are still drawn.
void save(const QImage& image, const QString& name) {
    if (!image.save(kImages + name, "PNG")) std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
}

// One of eight symbols, drawn in a 32-point box.
void drawSymbol(QPainter& p, int symbol) {
    QPen pen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    // The caller's gradient brush is still set at this point and would fill every closed shape, so
    // it is taken away to leave white outlines.
    p.setBrush(Qt::NoBrush);
    switch (symbol) {
    case 0: // a bank: roof and columns
        p.drawLine(QPointF(8, 13), QPointF(16, 8));
        p.drawLine(QPointF(16, 8), QPointF(24, 13));
        for (int x : {11, 16, 21})
            p.drawLine(QPointF(x, 15), QPointF(x, 22));
        p.drawLine(QPointF(8, 24), QPointF(24, 24));
        break;
    case 1: // a card
        p.drawRoundedRect(QRectF(7, 10, 18, 12), 2, 2);
        p.drawLine(QPointF(7, 14), QPointF(25, 14));
        break;
    case 2: // coins
        p.drawEllipse(QPointF(13, 18), 5, 5);
        p.drawEllipse(QPointF(19, 14), 5, 5);
        break;
    case 3: // a house
        // The roof ends at y = 16, where the walls below it begin.
        p.drawPolyline(QPolygonF({QPointF(8, 16), QPointF(16, 9), QPointF(24, 16)}));
        p.drawRect(QRectF(11, 16, 10, 8));
        break;
    case 4: // a car
        p.drawRoundedRect(QRectF(7, 15, 18, 6), 2, 2);
        p.drawPolyline(QPolygonF({QPointF(10, 15), QPointF(12, 11), QPointF(20, 11), QPointF(22, 15)}));
        p.drawEllipse(QPointF(11.5, 22), 1.6, 1.6);
        p.drawEllipse(QPointF(20.5, 22), 1.6, 1.6);
        break;
    case 5: // a chart
        p.drawPolyline(QPolygonF({QPointF(8, 22), QPointF(13, 16), QPointF(17, 19), QPointF(24, 10)}));
        p.drawLine(QPointF(8, 24), QPointF(24, 24));
        break;
    case 6: // a basket
        p.drawPolyline(
            QPolygonF({QPointF(8, 13), QPointF(11, 23), QPointF(21, 23), QPointF(24, 13), QPointF(8, 13)}));
        p.drawLine(QPointF(12, 13), QPointF(16, 8));
        p.drawLine(QPointF(20, 13), QPointF(16, 8));
        break;
    // Takes symbol 7, the last that index / 8 can give. It stands last because a case label after
    // it could not jump past the path's initialisation.
    default: // a heart
        QPainterPath heart(QPointF(16, 23));
        // Both curves are mirror images about x = 16: the first climbs the left side from the tip
        // to the notch, the second returns down the right side and closes the shape.
        heart.cubicTo(QPointF(6, 16), QPointF(10, 7), QPointF(16, 12));
        heart.cubicTo(QPointF(22, 7), QPointF(26, 16), QPointF(16, 23));
        p.drawPath(heart);
    }
}

// Icon number = column * 8 + row in the icon grid: each column one symbol, each row one colour.
void drawIcons() {
    for (int index = 0; index < 64; ++index) {
        QImage image = canvas(32, 32);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // Eight hues 45 degrees apart, from 0 to 315, so none repeats. Icon 19 has 19 % 8 = 3, hue
        // 135, and 19 / 8 = 2, the coins.
        QColor base = QColor::fromHsv((index % 8) * 45, 150, 200);
        QLinearGradient fill(0, 2, 0, 30);
        fill.setColorAt(0, base.lighter(125));
        fill.setColorAt(1, base.darker(125));
        p.setPen(QPen(base.darker(160), 1));
        p.setBrush(fill);
        // The half-point offset centres the 1-point outline on whole pixels, which keeps its
        // straight edges sharp.
        p.drawRoundedRect(QRectF(2.5, 2.5, 27, 27), 6, 6);
        drawSymbol(p, index / 8);
        // The painter is ended before saving, so the drawing is finished when the file is written.
        p.end();
        save(image, QString("Icon%1.png").arg(index));
    }
}

// A coloured disc in a 16-point box with an outline darker than its fill. An empty mark leaves the
// disc plain.
void drawStatus(const QString& name, const QColor& color, const QString& mark) {
    QImage image = canvas(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color.darker(140), 1));
    p.setBrush(color);
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    if (!mark.isEmpty()) {
        QFont font("DejaVu Sans", 7, QFont::Bold);
        // The pixel size replaces the point size given above, so the letter fits the disc whatever
        // the screen's resolution.
        font.setPixelSize(9);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, mark);
    }
    p.end();
    save(image, name);
}

// A line from the left that forks at (7, 8) into two arrows.
void drawSplit() {
    QImage image = canvas(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(2, 8), QPointF(7, 8));
    // One polyline runs through the fork, so both arms and the stem meet in a single round join.
    p.drawPolyline(QPolygonF({QPointF(13, 3), QPointF(7, 8), QPointF(13, 13)}));
    // The arrowheads have their corners at (13, 3) and (13, 13), the ends of the arms.
    p.drawPolyline(QPolygonF({QPointF(10, 3), QPointF(13, 3), QPointF(13, 6)}));
    p.drawPolyline(QPolygonF({QPointF(10, 13), QPointF(13, 13), QPointF(13, 10)}));
    p.end();
    save(image, "split.png");
}

void drawTitle() {
    QImage image = canvas(240, 60);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font("DejaVu Sans", 10, QFont::Bold);
    font.setPixelSize(34);
    p.setFont(font);
    // An alpha of 200 out of 255 lets a little of the background show through the letters.
    p.setPen(QColor(255, 255, 255, 200));
    p.drawText(QRectF(0, 0, 240, 60), Qt::AlignCenter, "Fenmark");
    p.end();
    save(image, "fenmark_title.png");
}

void drawApplicationIcon() {
    QImage image = canvas(128, 128);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, 128);
    fill.setColorAt(0, QColor(74, 144, 110));
    fill.setColorAt(1, QColor(36, 94, 70));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    // A margin of 6 pixels stays clear on every side, since 6 + 116 = 122 of 128.
    p.drawRoundedRect(QRectF(6, 6, 116, 116), 24, 24);
    QFont font("DejaVu Sans", 10, QFont::Bold);
    font.setPixelSize(80);
    p.setFont(font);
    p.setPen(Qt::white);
    // The box is 124 high, not 128, so the letter's centre lies at 62, 2 pixels above the middle
    // of the icon.
    p.drawText(QRectF(0, 0, 128, 124), Qt::AlignCenter, "F");
    p.end();
    save(image, "fenmark.png");
}

// Lays the HTML guide out as an A4 PDF. When the guide cannot be read it returns before the writer
// exists, so a PDF already there stays as it was.
void renderGuide() {
    QFile html("resources/doc/UserGuide.html");
    if (!html.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read the user guide\n");
        return;
    }
    QTextDocument document;
    document.setDefaultFont(QFont("DejaVu Sans", 10));
    document.setHtml(QString::fromUtf8(html.readAll()));
    QPdfWriter pdf("resources/Fenmark-Desktop-UserGuide.pdf");
    pdf.setTitle("Fenmark Desktop User Guide");
    pdf.setCreator("Fenmark Desktop");
    // Page size and margins are set before printing, because print breaks the text into pages to
    // fit them.
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    document.print(&pdf);
}
} // namespace

int main(int argc, char** argv) {
    // Fonts and text layout need an application object, so it is created before the first drawing.
    QApplication app(argc, argv);
    drawIcons();
    drawStatus("transaction_uncleared.png", QColor(200, 200, 200), "");
    drawStatus("transaction_cleared.png", QColor(70, 150, 220), "C");
    drawStatus("transaction_reconciled.png", QColor(60, 160, 90), "R");
    drawStatus("transaction_voided.png", QColor(200, 70, 60), "V");
    drawSplit();
    drawTitle();
    drawApplicationIcon();
    renderGuide();
    return 0;
}
