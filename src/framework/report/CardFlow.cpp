#include "framework/report/CardFlow.h"

#include "framework/core/QtfFragmentReader.h"
#include "framework/core/QtfParser.h"
#include "framework/report/PageCutter.h"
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
#include <deque>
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
    // Whether cards can be stacked; otherwise their joined text is laid out whole.
    bool stacks = false;
    int cardsOnSharedLayouts = 0;

    bool analyse();
    const Frame& frame(const QList<qreal>& heights);
    std::optional<Card> fastCard(const QStringList& fields);
    const BlockLayout& blockLayout(qsizetype block, const QStringList& fields);
    BlockLayout layOutBlock(const FieldBlock& block, const QStringList& fields) const;
    Card ownCard(const QStringList& fields, Card::Neighbour neighbour) const;
    bool complete(const Card& card) const;
    QString joinedText(const CardList& cards) const;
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

std::optional<Card> CardFlow::Data::fastCard(const QStringList& fields)
{
    Card card;
    QList<qreal> heights;
    std::vector<std::pair<qsizetype, PlacedLayout>> placed;
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        const BlockLayout& laid = blockLayout(i, fields);
        if (!laid.fits)
            return std::nullopt;
        for (const PlacedLayout& paragraph : laid.paragraphs)
            placed.push_back({ i, paragraph });
        heights.append(laid.height);
    }
    const Frame& shared = frame(heights);
    if (!shared.fitsAPage)
        return std::nullopt;
    card.document = shared.document;
    card.elementCount = rootElements;
    card.shared = true;
    for (auto& [block, layout] : placed) {
        layout.origin += shared.origins.at(block);
        card.paragraphs.push_back(std::move(layout));
    }
    return card;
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

// The cards as they were handed over, their fields made when asked for.
class CardFlow::CardList {
public:
    explicit CardList(const std::vector<Run>& runs)
        : m_runs(runs)
    {
        qsizetype start = 0;
        for (const Run& run : m_runs) {
            m_starts.push_back(start);
            start += run.count;
        }
        m_size = start;
    }

    qsizetype size() const { return m_size; }

    QStringList fields(qsizetype index) const
    {
        const std::size_t run
            = std::size_t(std::upper_bound(m_starts.begin(), m_starts.end(), index) - m_starts.begin()) - 1;
        return m_runs.at(run).fieldsOf(index - m_starts.at(run));
    }

private:
    std::vector<Run> m_runs;
    std::vector<qsizetype> m_starts; // of each run's first card
    qsizetype m_size = 0;
};

QString CardFlow::Data::joinedText(const CardList& cards) const
{
    QString text;
    for (qsizetype index = 0; index < cards.size(); ++index)
        text += filled(markedTemplate, cards.fields(index), fieldCount);
    return text;
}

// Lays the cards out and cuts their pages a few cards at a time, as the report
// asks for them. The pages keep the cards as they were when they were handed over.
class CardFlow::CardPages : public Report::PageMaker {
public:
    CardPages(std::shared_ptr<Data> data, const std::vector<Run>& cards, int cardsPerStep)
        : m_data(std::move(data))
        , m_list(cards)
        , m_cardsPerStep(std::max(1, cardsPerStep))
        , m_cutter(m_data->pageSize.height())
    {
    }

    bool makeMore(QList<Report::PageDrawer>& pages) override
    {
        if (!m_data->stacks) {
            addJoinedTextPages(pages);
            return false;
        }
        for (int added = 0; added < m_cardsPerStep && m_next < m_list.size(); ++added) {
            if (!addCard(int(m_next++))) {
                // From here on the cards go as their joined text, which stops where
                // the fault is; the pages before it are the same either way.
                addJoinedTextPages(pages);
                return false;
            }
        }
        if (m_next == m_list.size())
            m_cutter.finish();
        addCutPages(pages);
        return m_next < m_list.size();
    }

private:
    // Lays card `index` out where the one before it ends and hands its elements to
    // the cutter; false when the card's own text breaks off in a fault (as rich text
    // in a field can), which leaves where it stands among the others unknown.
    bool addCard(int index)
    {
        const QStringList fields = m_list.fields(index);
        const bool last = index + 1 == m_list.size();
        std::optional<Card> card = m_data->fastCard(fields);
        if (card) {
            ++m_data->cardsOnSharedLayouts;
        } else {
            card = m_data->ownCard(fields, Card::After);
            if (!m_data->complete(*card))
                return false;
            // The last card ends the text, as a frame's card does; one laid out on its
            // own is laid out after a card, not before one.
            if (last) {
                card = m_data->ownCard(fields, index == 0 ? Card::None : Card::Before);
                if (!m_data->complete(*card))
                    return false;
            }
        }
        QList<PageFlow::Element> elements;
        m_cards->push_back(std::move(*card));
        m_places->push_back(placeCard(m_cards->back(), last, m_offset, m_data->pageSize.width(), elements));
        m_offset += m_places->back().to - m_places->back().from;
        m_cutter.add(elements);
        return true;
    }

    // The pages the cutter has finished: every card that reaches into one is placed.
    void addCutPages(QList<Report::PageDrawer>& pages)
    {
        for (const PageFlow::Page& page : m_cutter.takePages()) {
            const auto first = std::partition_point(m_places->begin(), m_places->end(),
                [&page](const Place& place) { return place.offset + (place.to - place.from) <= page.top; });
            const auto end = std::partition_point(
                first, m_places->end(), [&page](const Place& place) { return place.offset < page.bottom; });
            const std::size_t from = std::size_t(first - m_places->begin());
            const std::size_t to = std::size_t(end - m_places->begin());
            pages.append([cards = m_cards, places = m_places, page, from, to](
                             QPainter& painter, const QRect& pageRect) {
                for (std::size_t i = from; i < to; ++i)
                    drawCard(cards->at(i), places->at(i), page, painter, pageRect.width());
            });
            ++m_made;
        }
    }

    // The joined text's pages from the first one not made yet.
    void addJoinedTextPages(QList<Report::PageDrawer>& pages)
    {
        QTextDocument document;
        QtfParser::parse(m_data->joinedText(m_list), document);
        Report whole(m_data->pageSize);
        whole.addDocument(document);
        for (int index = m_made; index < whole.pageCount(); ++index)
            pages.append([whole, index](QPainter& painter, const QRect&) { whole.drawPage(index, painter); });
        m_made = std::max(m_made, whole.pageCount());
    }

    std::shared_ptr<Data> m_data;
    CardList m_list;
    int m_cardsPerStep;
    qsizetype m_next = 0;
    int m_made = 0;
    qreal m_offset = 0;
    PageCutter m_cutter;
    // Shared with the pages that draw them; a deque keeps them in place as it grows.
    std::shared_ptr<std::deque<Card>> m_cards = std::make_shared<std::deque<Card>>();
    std::shared_ptr<std::deque<Place>> m_places = std::make_shared<std::deque<Place>>();
};

CardFlow::CardFlow(const QString& markedTemplate, int fieldCount, const QSize& pageSize)
    : m_data(std::make_shared<Data>())
{
    m_data->markedTemplate = markedTemplate;
    m_data->fieldCount = fieldCount;
    m_data->pageSize = pageSize;
    m_data->stacks = m_data->analyse();
}

CardFlow::~CardFlow() = default;

void CardFlow::addCard(const QStringList& fields)
{
    addCards(1, [fields](qsizetype) { return fields; });
}

void CardFlow::addCards(qsizetype count, FieldMaker fieldsOf)
{
    if (count <= 0)
        return;
    m_runs.push_back(Run { count, std::move(fieldsOf) });
    m_cardCount += count;
}

int CardFlow::cardCount() const
{
    return int(m_cardCount);
}

int CardFlow::cardsOnSharedLayouts() const
{
    return m_data->cardsOnSharedLayouts;
}

void CardFlow::addPagesTo(Report& report, int cardsPerStep) const
{
    report.addPagesLater(std::make_unique<CardPages>(m_data, m_runs, cardsPerStep));
}

} // namespace mv
