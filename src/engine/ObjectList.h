#pragma once
// A list that owns its items and refuses an index outside 0..Count-1 with
// the index error "Indice de liste hors limites (N)".

#include "Exceptions.h"

#include <memory>
#include <vector>

template <class T>
class TObjectList {
public:
    int Count() const { return static_cast<int>(FItems.size()); }

    // Takes ownership of Item and appends it at the end.
    void Add(std::unique_ptr<T> Item) { FItems.push_back(std::move(Item)); }

    // Frees every item.
    void Clear() { FItems.clear(); }

    const T& Items(int Index) const
    {
        if (Index < 0 || Index >= Count())
            throw EListError("Indice de liste hors limites (" + std::to_string(Index) + ")");
        return *FItems[static_cast<size_t>(Index)];
    }

private:
    std::vector<std::unique_ptr<T>> FItems;
};
