// The document layout of the RTF view's tables, which lays out only what
// is asked for: the same places as Qt's full layout, hit tests, tables,
// images, and large documents.
#include "widgets/LazyDocumentLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>

#include <memory>

namespace {

// The text width every HTML document here is laid out at; widensForATableWiderThanThePage also
// expects it back as the document width before its table has been placed.
constexpr qreal pageWidth = 300;

// Builds a document under Qt's own layout, which the lazy copies are measured against. The default
// font is set before the HTML so that unstyled text uses it, and the width is set last so that
// lines break at 300.
std::unique_ptr<QTextDocument> documentFromHtml(const QString &html)
{
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    document->setHtml(html);
    document->setTextWidth(pageWidth);
    return document;
}

// The same document with the lazy layout.
std::unique_ptr<QTextDocument> lazyCopy(const QTextDocument &document)
{
    // The clone carries the content. The lazy layout is swapped in first and the width copied
    // after, so the lazy layout works to the same page as the original and line breaks can be
    // compared one for one.
    std::unique_ptr<QTextDocument> copy(document.clone());
    copy->setDocumentLayout(new LazyDocumentLayout(copy.get()));
    copy->setTextWidth(document.textWidth());
    return copy;
}

// Lists where each line of the block starts, as offsets into the block; two layouts that break the
// block alike give equal lists.
QList<int> lineStarts(const QTextBlock &block)
{
    QList<int> starts;
    for (int line = 0; line < block.layout()->lineCount(); ++line)
        starts.append(block.layout()->lineAt(line).textStart());
    return starts;
}

// The middle of the caret at `position`, in document coordinates.
QPointF caretCentre(const QTextDocument &document, int position)
{
    const QTextBlock block = document.findBlock(position);
    // Line geometry is relative to its block, so the block's bounding rect gives the offset into
    // document coordinates.
    const QRectF place = document.documentLayout()->blockBoundingRect(block);
    const QTextLine line = block.layout()->lineForTextPosition(position - block.position());
    const qreal x = line.cursorToX(position - block.position());
    // The point is half a unit right of the caret and halfway down its line: a caret at x 12 on a
    // line from y 0 of height 14 gives (12.5, 7) plus the block's top-left.
    return place.topLeft() + QPointF(x + 0.5, line.y() + line.height() / 2);
}

// Border 1, padding 2 and no spacing are the distances that cellSpacingUnlessBordersCollapse works
// from after raising the spacing to 5.
QTextTableFormat tableFormat(const QList<QTextLength> &columns)
{
    QTextTableFormat format;
    format.setColumnWidthConstraints(columns);
    format.setBorder(1);
    format.setCellPadding(2);
    format.setCellSpacing(0);
    return format;
}

// A 3 × 3 table: cell (0, 0) spans two rows, (2, 1) two columns, and (1, 1)
// holds a 2 × 2 table.
std::unique_ptr<QTextDocument> tableDocument()
{
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    // The lazy layout is installed before anything is inserted, so the table is built under it
    // rather than cloned into it.
    document->setDocumentLayout(new LazyDocumentLayout(document.get()));
    QTextCursor cursor(document.get());
    cursor.insertText(QStringLiteral("before"));
    QTextTable *table = cursor.insertTable(
        3, 3,
        tableFormat({QTextLength(QTextLength::FixedLength, 100), QTextLength(QTextLength::PercentageLength, 50),
                     QTextLength()}));
    // (0, 0) is merged over two rows and (2, 1) over two columns, so places (1, 0) and (2, 2)
    // become covered by those cells.
    table->mergeCells(0, 0, 2, 1);
    table->mergeCells(2, 1, 1, 2);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const QTextTableCell cell = table->cellAt(row, column);
            // cellAt on a covered place returns the spanning cell, whose row or column differs, so
            // each cell is labelled once, after its own top-left place: there is an "r2c1" but no
            // "r2c2".
            if (cell.row() == row && cell.column() == column)
                cell.firstCursorPosition().insertText(QStringLiteral("r%1c%2").arg(row).arg(column));
        }
    }
    // The nested table goes after the "r1c1" text, so it starts below that cell's first line.
    QTextCursor inner = table->cellAt(1, 1).lastCursorPosition();
    QTextTable *nested = inner.insertTable(2, 2, tableFormat({}));
    nested->cellAt(1, 1).firstCursorPosition().insertText(QStringLiteral("inner"));
    // The width is set only once the content is complete.
    document->setTextWidth(400);
    return document;
}

// The place of the block holding `position`, in document coordinates.
QRectF blockRect(const QTextDocument &document, int position)
{
    return document.documentLayout()->blockBoundingRect(document.findBlock(position));
}

// A cell's first position lies in its first block, so blockRect of it gives the place of the
// cell's text.
int positionOf(const QTextTableCell &cell)
{
    return cell.firstPosition();
}

// Counts the blocks laid out so far: a block with no lines yet adds 0, one with any line adds 1.
qsizetype laidOutBlocks(const QTextDocument &document)
{
    qsizetype count = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        count += block.layout()->lineCount() > 0;
    return count;
}

} // namespace

class TestLazyDocumentLayout : public QObject {
    Q_OBJECT

private slots:
    void placesAsTheFullLayout_data();
    void placesAsTheFullLayout();
    void hitTestFindsTheCaret_data();
    void hitTestFindsTheCaret();
    void exactHitOnlyOnText_data();
    void exactHitOnlyOnText();
    void tableCellsSpansAndNestedTable();
    void cellSpacingUnlessBordersCollapse_data();
    void cellSpacingUnlessBordersCollapse();
    void imageSize_data();
    void imageSize();
    void widensForATableWiderThanThePage();
    void largeDocumentLaysOutLittle();
};

void TestLazyDocumentLayout::placesAsTheFullLayout_data()
{
    QTest::addColumn<QString>("html");
    // Four repeats make each long paragraph wrap over several lines at width 300.
    const QString words = QStringLiteral("The quick brown fox jumps over the lazy dog again and again. ").repeated(4);
    QTest::newRow("plain paragraphs") << QStringLiteral("<p>%1</p><p>short</p><p>%1</p>").arg(words);
    // Margins of 20 below and 8 above meet between the first two paragraphs, and 30 stands above
    // the third.
    QTest::newRow("margins collapse")
        << QStringLiteral("<p style='margin-bottom:20px'>%1</p><p style='margin-top:8px'>%1</p>"
                          "<p style='margin-top:30px'>x</p>")
               .arg(words);
    QTest::newRow("margins and indents")
        << QStringLiteral("<p style='margin-left:40px; margin-right:25px'>%1</p>"
                          "<p style='text-indent:50px'>%1</p><p style='-qt-block-indent:2'>%1</p>")
               .arg(words);
    QTest::newRow("alignment") << QStringLiteral("<p align=center>%1</p><p align=right>%1</p><p align=justify>%1</p>")
                                      .arg(words);
    QTest::newRow("mixed formats")
        << QStringLiteral("<p>%1<b>bold %1</b><span style='font-size:20pt'>big %1</span></p><p></p><p>%1</p>")
               .arg(words);
    QTest::newRow("line height") << QStringLiteral("<p style='line-height:150%'>%1</p><p>%1</p>").arg(words);
}

// Block tops and line breaks match Qt's own layout of the same document.
void TestLazyDocumentLayout::placesAsTheFullLayout()
{
    QFETCH(QString, html);
    const auto full = documentFromHtml(html);
    const auto lazy = lazyCopy(*full);
    // Equal block counts keep the paired walk below in step.
    QCOMPARE(lazy->blockCount(), full->blockCount());
    for (QTextBlock fullBlock = full->begin(), lazyBlock = lazy->begin(); fullBlock.isValid();
         fullBlock = fullBlock.next(), lazyBlock = lazyBlock.next()) {
        const QRectF expected = full->documentLayout()->blockBoundingRect(fullBlock);
        const QRectF actual = lazy->documentLayout()->blockBoundingRect(lazyBlock);
        // Block tops may differ by up to 2 units; line starts and each line's x must match
        // exactly.
        QVERIFY2(std::abs(actual.y() - expected.y()) <= 2,
                 qPrintable(QStringLiteral("block %1 at %2, expected %3")
                                .arg(fullBlock.blockNumber())
                                .arg(actual.y())
                                .arg(expected.y())));
        QCOMPARE(lineStarts(lazyBlock), lineStarts(fullBlock));
        for (int line = 0; line < fullBlock.layout()->lineCount(); ++line)
            QCOMPARE(lazyBlock.layout()->lineAt(line).x(), fullBlock.layout()->lineAt(line).x());
    }
    // The document height has the same 2-unit tolerance as the block tops.
    QVERIFY(std::abs(lazy->documentLayout()->documentSize().height() - full->documentLayout()->documentSize().height())
            <= 2);
}

void TestLazyDocumentLayout::hitTestFindsTheCaret_data()
{
    QTest::addColumn<bool>("inTable");
    QTest::newRow("paragraphs") << false;
    QTest::newRow("table cells") << true;
}

// Every position's caret is hit back at that position.
void TestLazyDocumentLayout::hitTestFindsTheCaret()
{
    QFETCH(bool, inTable);
    std::unique_ptr<QTextDocument> document;
    if (inTable) {
        document = tableDocument();
    } else {
        const auto full = documentFromHtml(
            QStringLiteral("<p>one two three four five six seven eight nine ten eleven twelve thirteen</p>"
                           "<p style='margin-left:30px'>fourteen fifteen</p><p>sixteen</p>"));
        document = lazyCopy(*full);
    }
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    // characterCount() includes the final paragraph separator, which has no caret of its own, so
    // the loop stops one short of it.
    for (int position = 0; position < document->characterCount() - 1; ++position) {
        const QTextBlock block = document->findBlock(position);
        // A position whose found block starts after it has no caret in that block's layout, so it
        // is skipped.
        if (block.position() > position)
            continue;
        // Fuzzy hit testing must give each caret's centre back as its own position, in paragraphs
        // and in every table cell, the nested table included.
        const int hit = layout->hitTest(caretCentre(*document, position), Qt::FuzzyHit);
        QCOMPARE(hit, position);
    }
}

void TestLazyDocumentLayout::exactHitOnlyOnText_data()
{
    QTest::addColumn<QPointF>("fromCaret");
    QTest::addColumn<int>("exact");
    QTest::addColumn<int>("fuzzy");
    // From the caret before the block's third character, "short".
    QTest::newRow("on a character") << QPointF(3, 0) << 2 << 2;
    // "short" has five characters, so far right of the line the fuzzy hit gives 5, its end, while
    // the exact hit finds no character and gives -1.
    QTest::newRow("right of the line's end") << QPointF(200, 0) << -1 << 5;
    // Thirty units left of the caret lands left of the indented line's text: the fuzzy hit gives
    // its start, 0, the exact hit -1.
    QTest::newRow("left of the indented line") << QPointF(-30, 0) << -1 << 0;
}

void TestLazyDocumentLayout::exactHitOnlyOnText()
{
    QFETCH(QPointF, fromCaret);
    QFETCH(int, exact);
    QFETCH(int, fuzzy);
    const auto full = documentFromHtml(QStringLiteral("<p style='margin-left:40px'>short</p>"));
    const auto document = lazyCopy(*full);
    // The only block starts at position 0, so position 2 is the caret before the third character.
    const QPointF point = caretCentre(*document, 2) + fromCaret;
    QCOMPARE(document->documentLayout()->hitTest(point, Qt::ExactHit), exact);
    QCOMPARE(document->documentLayout()->hitTest(point, Qt::FuzzyHit), fuzzy);
}

void TestLazyDocumentLayout::tableCellsSpansAndNestedTable()
{
    const auto document = tableDocument();
    // The table is the root frame's first child frame; the "before" text is no frame.
    auto *table = qobject_cast<QTextTable *>(document->rootFrame()->childFrames().value(0));
    QVERIFY(table);
    // A cell's place is the bounding rect of its first block.
    const auto cellRect = [&](int row, int column) { return blockRect(*document, positionOf(table->cellAt(row, column))); };

    // A fixed column of 100, a half of the rest and the variable remainder.
    const qreal firstColumn = cellRect(0, 1).left() - cellRect(0, 0).left();
    QVERIFY(std::abs(firstColumn - 100) <= 1);
    const qreal secondColumn = cellRect(0, 2).left() - cellRect(0, 1).left();
    // The third column ends at the table frame's right edge, as no cell lies to its right.
    const qreal thirdColumn = document->documentLayout()->frameBoundingRect(table).right() - cellRect(0, 2).left();
    QVERIFY(secondColumn > thirdColumn);
    // Cells of a row share a top; the next row is below the tallest.
    QCOMPARE(cellRect(0, 1).top(), cellRect(0, 0).top());
    QCOMPARE(cellRect(0, 2).top(), cellRect(0, 0).top());
    // Row 1 must begin below the text of row 0's cell (0, 2).
    QVERIFY(cellRect(1, 2).top() > cellRect(0, 2).bottom());
    // The nested table makes the second row taller than one line.
    QTextTable *nested = qobject_cast<QTextTable *>(table->childFrames().value(0));
    QVERIFY(nested);
    const QRectF nestedRect = document->documentLayout()->frameBoundingRect(nested);
    const QRectF outerRect = document->documentLayout()->frameBoundingRect(table);
    QVERIFY(outerRect.contains(nestedRect));
    // The nested table sits below the cell's "r1c1" line.
    QVERIFY(nestedRect.top() > cellRect(1, 1).top());
    QVERIFY(cellRect(2, 1).top() > nestedRect.bottom());
    const QRectF inner = blockRect(*document, positionOf(nested->cellAt(1, 1)));
    QVERIFY(nestedRect.contains(inner.center()));
    // "inner" is in the nested table's second column, so it starts right of that table's middle.
    QVERIFY(inner.left() > nestedRect.center().x());
    // The cell over two columns starts in the second one; the one over two
    // rows in the first row.
    QCOMPARE(cellRect(2, 1).left(), cellRect(0, 1).left());
    // Covered place (1, 0) resolves to the cell of (0, 0), so both give one first position.
    QCOMPARE(table->cellAt(1, 0).firstPosition(), table->cellAt(0, 0).firstPosition());
    // Below the table, the document goes on.
    QVERIFY(document->documentLayout()->documentSize().height() >= outerRect.bottom());
}

void TestLazyDocumentLayout::cellSpacingUnlessBordersCollapse_data()
{
    QTest::addColumn<bool>("collapse");
    QTest::addColumn<qreal>("columnDistance");
    // The 100 fixed column plus spacing 5 gives 105 between the two cells' left edges; with
    // collapsed borders the spacing is dropped, leaving 100.
    QTest::newRow("separate borders") << false << 105.0;
    QTest::newRow("collapsed borders") << true << 100.0;
}

void TestLazyDocumentLayout::cellSpacingUnlessBordersCollapse()
{
    QFETCH(bool, collapse);
    QFETCH(qreal, columnDistance);
    QTextDocument document;
    document.setDocumentLayout(new LazyDocumentLayout(&document));
    QTextTableFormat format = tableFormat({QTextLength(QTextLength::FixedLength, 100), QTextLength()});
    format.setCellSpacing(5);
    format.setBorderCollapse(collapse);
    QTextTable *table = QTextCursor(&document).insertTable(2, 2, format);
    document.setTextWidth(400);
    const qreal across = blockRect(document, positionOf(table->cellAt(0, 1))).left()
                         - blockRect(document, positionOf(table->cellAt(0, 0))).left();
    QCOMPARE(across, columnDistance);
    const qreal down = blockRect(document, positionOf(table->cellAt(1, 0))).top()
                       - blockRect(document, positionOf(table->cellAt(0, 0))).bottom();
    // Between (0, 0)'s text bottom and (1, 0)'s text top lie padding 2 and border 1 below, then
    // border 1 and padding 2 above: 2 × (1 + 2) = 6, plus spacing 5 unless borders collapse, so 11
    // or 6.
    QCOMPARE(down, 2 * (format.border() + format.cellPadding()) + (collapse ? 0 : 5));
}

// Columns of fixed widths may reach past the page: the document grows as
// wide as they reach, so a view can scroll to them.
void TestLazyDocumentLayout::widensForATableWiderThanThePage()
{
    QTextDocument document;
    document.setDocumentLayout(new LazyDocumentLayout(&document));
    // Three fixed columns of 250 need 750, far past the page of 300.
    const QTextLength column(QTextLength::FixedLength, 250);
    QTextTable *table = QTextCursor(&document).insertTable(1, 3, tableFormat({column, column, column}));
    document.setTextWidth(pageWidth);
    // Checked before any cell is asked for: until then the document keeps the page width.
    QCOMPARE(document.documentLayout()->documentSize().width(), pageWidth);
    const qreal lastColumnRight = blockRect(document, positionOf(table->cellAt(0, 2))).right();
    QVERIFY(lastColumnRight > 700);
    // Asking for the last cell's place lays the table out, and the document must then be at least
    // as wide as that cell reaches.
    QVERIFY(document.documentLayout()->documentSize().width() >= lastColumnRight);
}

void TestLazyDocumentLayout::imageSize_data()
{
    QTest::addColumn<qreal>("width");
    QTest::addColumn<qreal>("height");
    QTest::addColumn<QSizeF>("expected");
    QTest::newRow("both given") << 30.0 << 10.0 << QSizeF(30, 10);
    // The image is 40 × 20, so a width of 80 gives a height of 80 × 20 / 40 = 40, and a height of
    // 10 gives a width of 10 × 40 / 20 = 20.
    QTest::newRow("width keeps proportions") << 80.0 << 0.0 << QSizeF(80, 40);
    QTest::newRow("height keeps proportions") << 0.0 << 10.0 << QSizeF(20, 10);
    QTest::newRow("the image's own size") << 0.0 << 0.0 << QSizeF(40, 20);
}

// An image resource is sized as its format says and takes that room in its line.
void TestLazyDocumentLayout::imageSize()
{
    QFETCH(qreal, width);
    QFETCH(qreal, height);
    QFETCH(QSizeF, expected);
    QTextDocument document;
    document.setDocumentLayout(new LazyDocumentLayout(&document));
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("picture")), image);
    QTextImageFormat format;
    format.setName(QStringLiteral("picture"));
    // Zero stands for not given: the format then carries no width or no height.
    if (width > 0)
        format.setWidth(width);
    if (height > 0)
        format.setHeight(height);
    QTextCursor(&document).insertImage(format);
    document.setTextWidth(400);
    // The lazy layout must provide a handler for images; its size is checked directly and then
    // through the line.
    QTextObjectInterface *handler = document.documentLayout()->handlerForObject(QTextFormat::ImageObject);
    QVERIFY(handler);
    QCOMPARE(handler->intrinsicSize(&document, 0, format), expected);
    const QRectF place = document.documentLayout()->blockBoundingRect(document.begin());
    // The image is the line's only content, so the line's natural width is the image's width.
    QCOMPARE(document.begin().layout()->lineAt(0).naturalTextWidth(), expected.width());
    QVERIFY(place.height() >= expected.height());
}

// 200,000 paragraphs: asking for a far block's place lays out little, and
// the place is hit again.
void TestLazyDocumentLayout::largeDocumentLaysOutLittle()
{
    QString text;
    // Each text line becomes a block, so there are 200,000 paragraphs plus a last empty block.
    for (int paragraph = 0; paragraph < 200'000; ++paragraph)
        text += QStringLiteral("Paragraph %1 with words\n").arg(paragraph);
    QTextDocument document;
    document.setPlainText(text);
    document.setDocumentLayout(new LazyDocumentLayout(&document));
    document.setTextWidth(pageWidth);
    // After text and width are set, no block may have lines yet: nothing is laid out until asked
    // for.
    QCOMPARE(laidOutBlocks(document), 0);
    // Ten characters into block 199,990, near the end of the document.
    const int target = document.findBlockByNumber(199'990).position() + 10;
    const QPointF caret = caretCentre(document, target);
    // A positive y shows the far block was placed below the blocks before it rather than at the
    // top.
    QVERIFY(caret.y() > 0);
    QCOMPARE(document.documentLayout()->hitTest(caret, Qt::FuzzyHit), target);
    // Placing and hit testing the far caret may lay out at most twice keptItems blocks, not the
    // 199,990 before it.
    QVERIFY(laidOutBlocks(document) <= 2 * LazyDocumentLayout::keptItems);
}

QTEST_MAIN(TestLazyDocumentLayout)

#include "tst_lazydocumentlayout.moc"
