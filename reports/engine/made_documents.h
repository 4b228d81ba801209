#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

// The page models a page set made last of those it makes only when they are drawn, exported or
// asked for: a set of hundreds of documents holds a few, and drawing a page twice (the preview,
// then the printer) or paging to and fro makes each once.
template <class Doc>
class made_documents {
public:
    // The document of `index`: the one kept, or make() (a std::unique_ptr<Doc>) kept in place
    // of the oldest. Valid until four other documents are made or clear().
    template <class Make>
    const Doc& get(int index, Make&& make)
    {
        for (const auto& [i, doc] : m_made)
            if (i == index)
                return *doc;
        std::unique_ptr<Doc> doc = make();
        if (m_made.size() >= kept)
            m_made.erase(m_made.begin());
        m_made.emplace_back(index, std::move(doc));
        return *m_made.back().second;
    }

    void clear() { m_made.clear(); }

private:
    static constexpr std::size_t kept = 4;
    std::vector<std::pair<int, std::unique_ptr<Doc>>> m_made;
};
