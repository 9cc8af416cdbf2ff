/*
 * Checks that a list hands back its elements in insertion order and throws for an index it does
 * not hold.
 */
#include "ObjectList.h"

#include <gtest/gtest.h>

namespace {

TEST(ObjectList, KeepsOrderAndRefusesIndicesOutsideTheList)
{
    TObjectList<int> List;
    EXPECT_THROW(List.Items(0), EListError);
    List.Add(std::make_unique<int>(7));
    List.Add(std::make_unique<int>(8));
    EXPECT_EQ(List.Count(), 2);
    EXPECT_EQ(List.Items(0), 7);
    EXPECT_EQ(List.Items(1), 8);
    try {
        // Valid indices are 0 and 1, so 2 equals the count; the message must quote it.
        List.Items(2);
        FAIL();
    } catch (const EListError& E) {
        EXPECT_EQ(E.Message(), "Indice de liste hors limites (2)");
        EXPECT_STREQ(E.what(), "Indice de liste hors limites (2)");
    }
}

}
