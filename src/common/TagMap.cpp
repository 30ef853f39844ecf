/*
 * Keeps tags in a vector in insertion order, with a hash from id to vector position, so lists can
 * walk them by index and cells can find one by id. LoadTags clears the map, then fills it row by
 * row from a TAG select. The two product loaders differ only in ordering by name and in the
 * visitor. TagIdsToQtf builds rich-text chips through the same lookup.
 */
#include "common/TagMap.h"

#include "common/ColorText.h"
#include "common/TagIdList.h"
#include "db/SchemaIds.h"
#include "framework/sql/Sql.h"

void TagMap::Clear()
{
    m_entries.clear();
    m_positions.clear();
}

void TagMap::Add(int id, TagText tag)
{
    // emplace leaves an existing id's position untouched, so the later duplicate stays in the
    // vector but is never found by id.
    m_positions.emplace(id, m_entries.size());
    m_entries.push_back({ id, std::move(tag) });
}

const TagText* TagMap::Find(int id) const
{
    const auto found = m_positions.find(id);
    // The pointer points into the vector, so it stays usable only until the next Add or Clear.
    return found == m_positions.end() ? nullptr : &m_entries[found->second].tag;
}

namespace {

QColor ColorOfText(const mv::Value& text)
{
    return text.isNull() ? QColor() : StringToColor(text.toQString());
}

} // namespace

namespace {

// Refills the map from a select of the TAG columns in table order; each tag is
// also handed to the visitor, when there is one.
bool LoadTags(TagMap& map, const mv::SqlSelect& select, const std::function<void(int, const TagText&)>& each)
{
    // Cleared before the select runs, so a failed select leaves the map empty rather than holding
    // the previous product's tags.
    map.Clear();
    mv::SqlCursor cursor;
    if (!cursor.execute(select))
        return false;
    while (cursor.fetch()) {
        TagText tag;
        // Column indexes follow SelectProductTags: 0 id, 2 name, 3 paper, 4 ink; the product id in
        // column 1 is not read.
        tag.name = cursor[2].toQString();
        tag.paper = ColorOfText(cursor[3]);
        tag.ink = ColorOfText(cursor[4]);
        const int id = cursor[0].toInt();
        if (each)
            each(id, tag);
        map.Add(id, std::move(tag));
    }
    return true;
}

mv::SqlSelect SelectProductTags(const mv::Value& productId)
{
    return mv::SqlSelect(TAG_ID, TAG_PRODUCT_ID, TAG_NAME, TAG_PAPER_COLOR_STR, TAG_INK_COLOR_STR)
        .from(TAG)
        .where(TAG_PRODUCT_ID == productId);
}

} // namespace

bool LoadProductTags(TagMap& map, const mv::Value& productId)
{
    return LoadTags(map, SelectProductTags(productId), {});
}

bool LoadProductTagsByName(
    TagMap& map, const mv::Value& productId, const std::function<void(int id, const TagText& tag)>& each)
{
    return LoadTags(map, SelectProductTags(productId).orderBy(TAG_NAME), each);
}

namespace {

bool IsQtfPunctuation(char16_t c)
{
    // Every ASCII code from 33 to 127 that is not a digit or letter, so "C++" becomes "C`+`+".
    return (c >= 33 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) || (c >= 123 && c <= 127);
}

QString EscapeForQtf(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size() + 4);
    for (const QChar c : text) {
        if (IsQtfPunctuation(c.unicode()))
            escaped += u'`';
        escaped += c;
    }
    return escaped;
}

QString QtfColor(const QColor& color)
{
    // Colour as red, green and blue components, for example "(255.0.0)" for pure red.
    return QStringLiteral("(%1.%2.%3)").arg(color.red()).arg(color.green()).arg(color.blue());
}

} // namespace

QString TagIdsToQtf(const TagMap& map, const QString& tagIds)
{
    QString qtf;
    int position = 0;
    ForEachTagId(tagIds.toStdString(), [&](int id) {
        // The blank goes by the id's position, not by what was written before it.
        const bool first = position++ == 0;
        const TagText* tag = map.Find(id);
        if (!tag)
            return;
        if (!first)
            qtf += u' ';
        qtf += u'[';
        if (tag->paper.isValid())
            qtf += u'$' + QtfColor(tag->paper);
        if (tag->ink.isValid())
            qtf += u'@' + QtfColor(tag->ink);
        qtf += u' ' + EscapeForQtf(tag->name) + u']';
    });
    return qtf;
}
