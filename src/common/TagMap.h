#pragma once

#include "framework/core/Value.h"

#include <QColor>
#include <QString>

#include <functional>
#include <unordered_map>
#include <vector>

// A tag as it is shown: its name in its own paper and ink colours. A colour that
// the TAG row leaves empty (or that is not a valid colour text) is invalid, and
// whoever draws the tag uses its own colour there. The font is always the
// standard GUI font.
struct TagText {
    QString name;
    QColor paper;
    QColor ink;
};

// Tag id -> how the tag is shown, for one product. Entries keep the order in
// which they were added; a list cell looks each of its ids up, so lookup is hashed.
class TagMap {
public:
    void Clear();
    // An id added twice is found with its first entry.
    void Add(int id, TagText tag);
    const TagText* Find(int id) const;

    int GetCount() const { return static_cast<int>(m_entries.size()); }
    int GetKey(int i) const { return m_entries.at(static_cast<std::size_t>(i)).id; }
    const TagText& operator[](int i) const { return m_entries.at(static_cast<std::size_t>(i)).tag; }

private:
    struct Entry {
        int id;
        TagText tag;
    };
    std::vector<Entry> m_entries;
    std::unordered_map<int, std::size_t> m_positions;
};

// Refills the map with the product's tags, in the order the server returns them.
// False when the select failed; the map is empty then.
bool LoadProductTags(TagMap& map, const mv::Value& productId);

// The same in the order of the tags' names; each tag is also handed to the
// visitor as it is added.
bool LoadProductTagsByName(
    TagMap& map, const mv::Value& productId, const std::function<void(int id, const TagText& tag)>& each);

// The tags of an id text as rich-text boxes for the story cards: "[$(r.g.b)@(r.g.b) Name]"
// per found tag (the colour codes only for colours the tag has), a blank before
// every box but the one of the first id, and the name's ASCII punctuation escaped
// with a back-quote. Ids not in the map are left out.
QString TagIdsToQtf(const TagMap& map, const QString& tagIds);
