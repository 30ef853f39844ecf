#include "framework/report/CardFlow.h"

#include "framework/core/QtfFragmentReader.h"
#include "framework/core/QtfParser.h"
#include "framework/report/PageFlow.h"
#include "framework/report/Report.h"

#include <QAbstractTextDocumentLayout>
#include <QHash>
#include <QPainter>
#include <QPalette>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace mv {

namespace {

using Paragraph = QtfFragmentReader::Paragraph;

// A paragraph of the template that holds fields: its text cut at the fields.
struct FieldBlock {
    struct Piece {
        QString literal;
        QTextCharFormat format;
        int field = -1; // the field standing here, or -1 for literal text
    };
    int blockNumber = 0;
    QTextBlockFormat blockFormat;
    QTextCharFormat paragraphFormat;
    QList<Piece> pieces;
    qreal width = 0; // of its lines, as the template's layout gives them
};

// The template laid out for one set of field heights, the fields' paragraphs
// replaced by empty ones of those heights.
struct Frame {
    std::shared_ptr<QTextDocument> document;
    QList<QPointF> origins; // of the field blocks, in the document
    bool fitsAPage = true;
};

// Where a card stands: from `offset` in the flow, from `from` to `to` in its
// document; what the document holds beyond `clip` is another card's.
struct Place {
    qreal offset = 0;
    qreal from = 0;
    qreal to = 0;
    QRectF clip;
    qreal shift() const { return offset - from; }
};

struct PlacedLayout {
    std::shared_ptr<const QTextLayout> layout;
    QPointF origin;
};

// A field block laid out for what its fields hold: its paragraphs with text, placed
// from the block's top, and its height; or, when it does not fit, that the card is
// laid out by Qt on its own.
struct BlockLayout {
    bool fits = false;
    qreal height = 0;
    std::vector<PlacedLayout> paragraphs;
};

// A card and where it stands in its document. A card laid out as a document of its
// own has an empty card after it (or before it, when it is the last), as in the
// joined text: Qt lays a card taller than a page out differently when it ends the
// document.
struct Card {
    std::shared_ptr<QTextDocument> document; // a frame, or the card's own document
    std::vector<PlacedLayout> paragraphs;
    int firstElement = 0; // of the document's root elements
    int elementCount = 0; // with the empty paragraph where the next card starts
    enum Neighbour { None, After, Before } neighbour = None;
    bool shared = false; // laid out on a frame
};

void drawCard(const Card& card, const Place& place, const PageFlow::Page& page, QPainter& painter, int width)
{
    painter.save();
    painter.translate(0, place.shift() - page.top);
    // As Report::addDocument: the line starting at the page's end belongs to the
    // next page only. Only this card of its document is drawn.
    constexpr qreal edge = 1;
    const QRectF pageClip(0, page.top + edge - place.shift(), width, page.bottom - page.top - 2 * edge);
    const QRectF clip = place.clip.isValid() ? pageClip & place.clip : pageClip;
    card.document->drawContents(&painter, clip);
    // Drawn as Qt's document layout draws a paragraph.
    painter.setClipRect(clip);
    painter.setPen(QPalette().color(QPalette::Text));
    for (const PlacedLayout& paragraph : card.paragraphs)
        paragraph.layout->draw(&painter, paragraph.origin, {}, clip);
    painter.restore();
}

int markedField(QChar c)
{
    return c.unicode() - CardFlow::fieldMark(0).unicode();
}

// Where the card stands when it starts at `offset`; adds its elements, shifted there.
Place placeCard(const Card& card, bool last, qreal offset, int width, QList<PageFlow::Element>& elements)
{
    const QList<PageFlow::Element> all = PageFlow::elements(*card.document);
    const qsizetype count = last ? all.size() - card.firstElement : card.elementCount - 1;
    Place place { offset, all.at(card.firstElement).top, 0, {} };
    place.to = last ? all.last().bottom : all.at(card.firstElement + count).top;
    if (card.neighbour == Card::After)
        place.clip = QRectF(0, -PageFlow::unpagedHeight, width, PageFlow::unpagedHeight + place.to);
    else if (card.neighbour == Card::Before) // from the empty paragraph that ends the card before
        place.clip = QRectF(0, all.at(card.firstElement - 1).top, width, PageFlow::unpagedHeight);
    for (PageFlow::Element element : all.mid(card.firstElement, count)) {
        element.offset += place.shift();
        element.top += place.shift();
        element.bottom += place.shift();
        elements.append(element);
    }
    return place;
}

// Each card starts where the one before it has its last, empty paragraph: in the
// joined text that paragraph is the empty one before the next card's table.
std::vector<Place> placeCards(const std::vector<Card>& cards, int width, QList<PageFlow::Element>& elements)
{
    std::vector<Place> places;
    qreal offset = 0;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        places.push_back(placeCard(cards.at(i), i + 1 == cards.size(), offset, width, elements));
        offset += places.back().to - places.back().from;
    }
    return places;
}

bool isMark(QChar c, int fieldCount)
{
    return markedField(c) >= 0 && markedField(c) < fieldCount;
}

QString filled(const QString& markedTemplate, const QStringList& fields, int fieldCount)
{
    QString text;
    text.reserve(markedTemplate.size() * 2);
    for (QChar c : markedTemplate) {
        if (isMark(c, fieldCount))
            text += fields.value(markedField(c));
        else
            text += c;
    }
    return text;
}

std::unique_ptr<QTextDocument> parsed(const QString& qtf)
{
    auto document = std::make_unique<QTextDocument>();
    document->setUndoRedoEnabled(false);
    if (!QtfParser::parse(qtf, *document))
        return nullptr;
    return document;
}

void layOut(QTextDocument& document, int pageWidth)
{
    document.documentLayout()->setPaintDevice(Report::layoutDevice());
    PageFlow::layOutUnpaged(document, pageWidth);
}

// Formats alike but for the table they belong to.
bool sameFormat(QTextFormat a, QTextFormat b)
{
    a.clearProperty(QTextFormat::ObjectIndex);
    b.clearProperty(QTextFormat::ObjectIndex);
    return a == b;
}

bool sameBlock(const QTextBlock& a, const QTextBlock& b)
{
    if (a.text() != b.text() || !sameFormat(a.blockFormat(), b.blockFormat())
        || !sameFormat(a.charFormat(), b.charFormat()))
        return false;
    QTextBlock::iterator i = a.begin();
    QTextBlock::iterator k = b.begin();
    for (; !i.atEnd() && !k.atEnd(); ++i, ++k) {
        if (i.fragment().length() != k.fragment().length()
            || !sameFormat(i.fragment().charFormat(), k.fragment().charFormat()))
            return false;
    }
    return i.atEnd() && k.atEnd();
}

// Whether cards laid out one by one and stacked give what their joined text gives:
// the card begins with a table (before which the parser leaves an empty paragraph
// of no height), ends with an empty paragraph, which joined is that first one of
// the next card, and leaves nothing open that would format the next card otherwise.
bool cardsStack(const QTextDocument& card, const QString& markedTemplate)
{
    QTextFrame::iterator first = card.rootFrame()->begin();
    if (first.atEnd() || !first.currentBlock().text().isEmpty() || (++first).atEnd() || !first.currentFrame()
        || !card.lastBlock().text().isEmpty())
        return false;
    const std::unique_ptr<QTextDocument> two = parsed(markedTemplate + markedTemplate);
    if (!two || two->blockCount() != 2 * card.blockCount() - 1)
        return false;
    for (QTextBlock block = card.begin().next(); block.isValid(); block = block.next()) {
        if (!sameBlock(block, two->findBlockByNumber(card.blockCount() - 1 + block.blockNumber())))
            return false;
    }
    return true;
}

QList<FieldBlock> fieldBlocks(const QTextDocument& card, int fieldCount)
{
    QList<FieldBlock> blocks;
    for (QTextBlock block = card.begin(); block.isValid(); block = block.next()) {
        FieldBlock fieldBlock { block.blockNumber(), block.blockFormat(), block.charFormat(), {}, 0 };
        bool hasField = false;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QString literal;
            for (QChar c : fragment.text()) {
                if (!isMark(c, fieldCount)) {
                    literal += c;
                    continue;
                }
                if (!literal.isEmpty())
                    fieldBlock.pieces.append({ literal, fragment.charFormat(), -1 });
                literal.clear();
                fieldBlock.pieces.append({ QString(), fragment.charFormat(), markedField(c) });
                hasField = true;
            }
            if (!literal.isEmpty())
                fieldBlock.pieces.append({ literal, fragment.charFormat(), -1 });
        }
        if (hasField)
            blocks.append(fieldBlock);
    }
    return blocks;
}

// Qt's document layout aligns a paragraph by its writing direction.
Qt::Alignment visualAlignment(Qt::Alignment alignment)
{
    if (!(alignment & Qt::AlignHorizontal_Mask))
        alignment |= Qt::AlignLeft;
    if (!(alignment & Qt::AlignAbsolute) && (alignment & (Qt::AlignLeft | Qt::AlignRight)))
        alignment |= Qt::AlignAbsolute;
    return alignment;
}

} // namespace

struct CardFlow::Data {
    QString markedTemplate;
    int fieldCount = 0;
    QSize pageSize;
    std::unique_ptr<QTextDocument> card; // the marked template, not laid out
    QString emptyCard;
    int rootElements = 0; // of one card alone, the last being its closing empty paragraph
    QTextOption textOption;
    QFont defaultFont;
    QList<FieldBlock> blocks;
    std::map<QList<qreal>, Frame> frames;
    // Each field block's layouts by what its fields hold: cards repeat points, tags,
    // empty notes and more, and a block laid out once serves every card that holds
    // the same (a layout is drawn wherever a card places it).
    std::vector<QHash<QString, std::shared_ptr<const BlockLayout>>> blockLayouts;
    std::vector<Card> cards;
    // Set when the cards cannot be stacked: their joined text, laid out whole.
    bool whole = false;
    QString joined;
    int wholeCards = 0;
    // Every card's fields so far, for turning to the joined text part-way.
    std::vector<QStringList> allFields;

    bool analyse();
    const Frame& frame(const QList<qreal>& heights);
    bool addFastCard(const QStringList& fields);
    const BlockLayout& blockLayout(qsizetype block, const QStringList& fields);
    BlockLayout layOutBlock(const FieldBlock& block, const QStringList& fields) const;
    Card ownCard(const QStringList& fields, Card::Neighbour neighbour) const;
    bool complete(const Card& card) const;
    QString joinedText() const;
    std::optional<QStringList> lastFields;
    bool readFieldBlock(
        const FieldBlock& block, const QStringList& fields, QList<Paragraph>& paragraphs) const;
    std::unique_ptr<QTextLayout> laidOut(
        const Paragraph& paragraph, const FieldBlock& block, qreal& height) const;
};

bool CardFlow::Data::analyse()
{
    card = parsed(markedTemplate);
    if (!card || !cardsStack(*card, markedTemplate))
        return false;
    emptyCard = filled(markedTemplate, {}, fieldCount);
    rootElements = 0;
    for (QTextFrame::iterator it = card->rootFrame()->begin(); !it.atEnd(); ++it)
        ++rootElements;
    textOption = card->defaultTextOption();
    defaultFont = card->defaultFont();
    blocks = fieldBlocks(*card, fieldCount);
    blockLayouts.resize(std::size_t(blocks.size()));
    for (const FieldBlock& block : blocks) {
        // A field's paragraphs are stacked without gaps; Qt would add margins between them.
        const bool inTable
            = QTextCursor(card->findBlockByNumber(block.blockNumber)).currentTable() != nullptr;
        if (!inTable || block.blockFormat.topMargin() != 0 || block.blockFormat.bottomMargin() != 0)
            return false;
    }
    // The cells' widths are the template's own, whatever the fields hold.
    const Frame& empty = frame(QList<qreal>(blocks.size(), 0.0));
    for (FieldBlock& block : blocks)
        block.width = empty.document->findBlockByNumber(block.blockNumber).layout()->lineAt(0).width();
    return true;
}

const Frame& CardFlow::Data::frame(const QList<qreal>& heights)
{
    const auto found = frames.find(heights);
    if (found != frames.end())
        return found->second;
    // The layout is set up while the document is empty and the template is read
    // and its fields replaced in one edit, so that Qt lays the frame out once.
    Frame frame;
    frame.document = std::make_shared<QTextDocument>();
    QTextDocument& document = *frame.document;
    document.setUndoRedoEnabled(false);
    document.documentLayout()->setPaintDevice(Report::layoutDevice());
    document.setPageSize(QSizeF(pageSize.width(), PageFlow::unpagedHeight));
    const qreal unitsPerPixel = Report::layoutDevice()->logicalDpiY() / 96.0;
    QTextCursor edit(&document);
    edit.beginEditBlock();
    QtfParser::parse(markedTemplate, document);
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        const QTextBlock block = document.findBlockByNumber(blocks.at(i).blockNumber);
        edit.setPosition(block.position());
        edit.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
        edit.removeSelectedText();
        QTextBlockFormat standIn = blocks.at(i).blockFormat;
        standIn.setLineHeight(heights.at(i) / unitsPerPixel, QTextBlockFormat::FixedHeight);
        edit.setBlockFormat(standIn);
    }
    edit.endEditBlock();
    PageFlow::layOutUnpaged(document, pageSize.width());
    for (const FieldBlock& block : blocks)
        frame.origins.append(document.documentLayout()
                                 ->blockBoundingRect(document.findBlockByNumber(block.blockNumber))
                                 .topLeft());
    // Only what is kept whole and fits a page is never cut between the lines
    // that the empty stand-ins do not have.
    for (const PageFlow::Element& element : PageFlow::elements(document)) {
        if (element.withNext
            || (element.frame && (!element.keep || element.bottom - element.top > pageSize.height())))
            frame.fitsAPage = false;
    }
    return frames.emplace(heights, std::move(frame)).first->second;
}

bool CardFlow::Data::readFieldBlock(
    const FieldBlock& block, const QStringList& fields, QList<Paragraph>& paragraphs) const
{
    paragraphs = { Paragraph { {}, {}, block.paragraphFormat, false } };
    for (const FieldBlock::Piece& piece : block.pieces) {
        QtfFragmentReader reader(paragraphs, QtfTextFormat { piece.format, block.blockFormat });
        if (piece.field < 0)
            reader.addText(piece.literal, piece.format);
        else if (!reader.read(fields.value(piece.field)))
            return false;
    }
    return true;
}

std::unique_ptr<QTextLayout> CardFlow::Data::laidOut(
    const Paragraph& paragraph, const FieldBlock& block, qreal& height) const
{
    // The same layout Qt's document layout gives the paragraph in its cell.
    // Text takes its own formats over the document's font; an empty paragraph is
    // one line of the paragraph's own font.
    const QFont font
        = paragraph.hasText ? defaultFont : paragraph.paragraphFormat.font().resolve(defaultFont);
    auto layout = std::make_unique<QTextLayout>(paragraph.text, font, Report::layoutDevice());
    layout->setFormats(paragraph.formats);
    QTextOption option = textOption;
    option.setTabs(block.blockFormat.tabPositions());
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(visualAlignment(block.blockFormat.hasProperty(QTextFormat::BlockAlignment)
            ? block.blockFormat.alignment()
            : textOption.alignment()));
    if (block.blockFormat.nonBreakableLines())
        option.setWrapMode(QTextOption::ManualWrap);
    layout->setTextOption(option);
    layout->beginLayout();
    height = 0;
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(block.width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout->endLayout();
    return layout;
}

BlockLayout CardFlow::Data::layOutBlock(const FieldBlock& block, const QStringList& fields) const
{
    BlockLayout laid;
    QList<Paragraph> paragraphs;
    if (!readFieldBlock(block, fields, paragraphs))
        return laid;
    // An empty paragraph before a field's text can stand taller in Qt's own
    // layout than the stand-ins give it; such a card is laid out by Qt.
    if (!paragraphs.front().hasText
        && std::any_of(
            paragraphs.begin() + 1, paragraphs.end(), [](const Paragraph& p) { return p.hasText; }))
        return laid;
    for (const Paragraph& paragraph : paragraphs) {
        // Right-to-left text is laid out and aligned by its own direction.
        if (paragraph.text.isRightToLeft())
            return laid;
        qreal height = 0;
        std::unique_ptr<QTextLayout> layout = laidOut(paragraph, block, height);
        // Text wider than its cell would widen the cell's column.
        if (layout->minimumWidth() > block.width)
            return laid;
        if (paragraph.hasText)
            laid.paragraphs.push_back(PlacedLayout { std::move(layout), QPointF(0, laid.height) });
        laid.height += height;
    }
    laid.fits = true;
    return laid;
}

const BlockLayout& CardFlow::Data::blockLayout(qsizetype block, const QStringList& fields)
{
    const FieldBlock& fieldBlock = blocks.at(block);
    QString held;
    for (const FieldBlock::Piece& piece : fieldBlock.pieces) {
        if (piece.field < 0)
            continue;
        const QString value = fields.value(piece.field);
        held += QString::number(value.size()) + u':' + value;
    }
    std::shared_ptr<const BlockLayout>& laid = blockLayouts.at(std::size_t(block))[held];
    if (!laid)
        laid = std::make_shared<const BlockLayout>(layOutBlock(fieldBlock, fields));
    return *laid;
}

bool CardFlow::Data::addFastCard(const QStringList& fields)
{
    Card card;
    QList<qreal> heights;
    std::vector<std::pair<qsizetype, PlacedLayout>> placed;
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        const BlockLayout& laid = blockLayout(i, fields);
        if (!laid.fits)
            return false;
        for (const PlacedLayout& paragraph : laid.paragraphs)
            placed.push_back({ i, paragraph });
        heights.append(laid.height);
    }
    const Frame& shared = frame(heights);
    if (!shared.fitsAPage)
        return false;
    card.document = shared.document;
    card.elementCount = rootElements;
    card.shared = true;
    for (auto& [block, layout] : placed) {
        layout.origin += shared.origins.at(block);
        card.paragraphs.push_back(std::move(layout));
    }
    cards.push_back(std::move(card));
    return true;
}

Card CardFlow::Data::ownCard(const QStringList& fields, Card::Neighbour neighbour) const
{
    const QString text = filled(markedTemplate, fields, fieldCount);
    auto document = std::make_shared<QTextDocument>();
    document->setUndoRedoEnabled(false);
    // A fault leaves what was read before it, as in the joined text.
    QtfParser::parse(
        neighbour == Card::After ? text + emptyCard : (neighbour == Card::Before ? emptyCard + text : text),
        *document);
    layOut(*document, pageSize.width());
    return Card { document, {}, neighbour == Card::Before ? rootElements - 1 : 0, rootElements, neighbour };
}

// A card's own text that breaks off in a fault (as rich text in a field can) leaves
// fewer elements than a card has: where it stands among the others is unknown then.
bool CardFlow::Data::complete(const Card& card) const
{
    return PageFlow::elements(*card.document).size() >= (card.neighbour == Card::None ? 1 : rootElements);
}

QString CardFlow::Data::joinedText() const
{
    QString text;
    for (const QStringList& fields : allFields)
        text += filled(markedTemplate, fields, fieldCount);
    return text;
}

CardFlow::CardFlow(const QString& markedTemplate, int fieldCount, const QSize& pageSize)
    : m_data(std::make_shared<Data>())
{
    m_data->markedTemplate = markedTemplate;
    m_data->fieldCount = fieldCount;
    m_data->pageSize = pageSize;
    m_data->whole = !m_data->analyse();
}

CardFlow::~CardFlow() = default;

void CardFlow::addCard(const QStringList& fields)
{
    Data& data = *m_data;
    if (data.whole) {
        data.joined += filled(data.markedTemplate, fields, data.fieldCount);
        ++data.wholeCards;
        return;
    }
    data.allFields.push_back(fields);
    if (!data.addFastCard(fields))
        data.cards.push_back(data.ownCard(fields, Card::After));
    data.lastFields = fields;
    if (!data.complete(data.cards.back())) {
        // From here on the cards go as their joined text, which stops where the fault is.
        data.joined = data.joinedText();
        data.wholeCards = int(data.allFields.size());
        data.whole = true;
        data.cards.clear();
        data.allFields.clear();
    }
}

int CardFlow::cardCount() const
{
    return m_data->whole ? m_data->wholeCards : int(m_data->cards.size());
}

int CardFlow::cardsOnSharedLayouts() const
{
    return int(std::count_if(
        m_data->cards.begin(), m_data->cards.end(), [](const Card& card) { return card.shared; }));
}

namespace {

void addWholeText(Report& report, const QString& joined)
{
    QTextDocument document;
    QtfParser::parse(joined, document);
    report.addDocument(document);
}

} // namespace

void CardFlow::addPagesTo(Report& report) const
{
    const Data& data = *m_data;
    if (data.whole) {
        addWholeText(report, data.joined);
        return;
    }
    // The pages keep the cards as they are now, whatever is added afterwards. The
    // last card ends the text, as a frame's card does; one laid out on its own is
    // laid out after a card, not before one.
    const auto cards = std::make_shared<std::vector<Card>>(data.cards);
    if (!cards->empty() && !cards->back().shared)
        cards->back() = data.ownCard(*data.lastFields, cards->size() == 1 ? Card::None : Card::Before);
    if (!cards->empty() && !data.complete(cards->back())) {
        addWholeText(report, data.joinedText());
        return;
    }
    QList<PageFlow::Element> elements;
    const auto places
        = std::make_shared<const std::vector<Place>>(placeCards(*cards, data.pageSize.width(), elements));
    for (const PageFlow::Page& page : PageFlow::cutPages(elements, data.pageSize.height())) {
        // The cards that reach into the page.
        const auto first = std::partition_point(places->begin(), places->end(),
            [&page](const Place& place) { return place.offset + (place.to - place.from) <= page.top; });
        const auto end = std::partition_point(
            first, places->end(), [&page](const Place& place) { return place.offset < page.bottom; });
        const std::size_t from = std::size_t(first - places->begin());
        const std::size_t to = std::size_t(end - places->begin());
        report.addPage([cards, places, page, from, to](QPainter& painter, const QRect& pageRect) {
            for (std::size_t i = from; i < to; ++i)
                drawCard(cards->at(i), places->at(i), page, painter, pageRect.width());
        });
    }
}

} // namespace mv
