/*
 * Checks the containers, numbers, data and dates by their contents and by their printed form. Many
 * expectations pin the order of iteration, which follows from the hashes and the table size, so a
 * change to either shows up here. Several tests pass a container to its own methods or change it
 * during iteration, where reading and writing touch the same storage.
 */
#include "FoundationTest.h"

#include "data/IKZData.h"
#include "data/IKZMap.h"
#include "data/IKZMutableString.h"
#include "data/IKZSet.h"
#include "util/IKZDate.h"

#include <cmath>
#include <numeric>

namespace kzfoundation::tests {
namespace {

using ValueTest = FoundationTest;

// Fills the buffer with 1, 2, 3 and so on, so that each byte tells its position.
IKZData* CountingBytes(size_t length)
{
    IKZData::Buffer buffer(length);
    std::iota(static_cast<uint8_t*>(buffer.Bytes()), static_cast<uint8_t*>(buffer.Bytes()) + length, 1);
    return IKZData::CreateFromBuffer(std::move(buffer), length);
}

TEST_F(ValueTest, ListsAreEditedInPlaceAndCopiedAsTheyStand)
{
    IKZMutableList* list = IKZMutableList::Create()->Add("a"_kz)->Add("b"_kz)->Insert(0, "b"_kz);
    const KZRef copy = list->Copy();
    EXPECT_TRUE(copy->Equals(list));
    // Adding the list to itself gives b a b b a b. RemoveObject takes out every "b" by value and
    // leaves a a, SetCount fills the third place with null, and Set replaces the first.
    list->AddAll(list)->RemoveObject(IKZString::Create("b"))->SetCount(3)->Set(0, Number(10));
    EXPECT_THAT(Texts(list->ReverseIterator()), ElementsAre("null", "a", "10"));
    EXPECT_THAT(Text(copy), EndsWith(" { count = 3, values = (\n\t0 : b\n\t1 : a\n\t2 : b\n) }"));
    EXPECT_TRUE(list->ContainsAll(IKZList::Create({Number(10), "a"_kz})));
    // The list is its own argument, so it shrinks while it is being read.
    EXPECT_TRUE(list->RemoveAll(list)->IsEmpty());
    // Null cannot be added, although SetCount can leave places that hold it.
    EXPECT_THROWS(list->Add(nullptr), KZNullPtr, "");
    EXPECT_THROWS(list->Iterator()->Next(), KZIllegalState, "current_ == limit_");
}

TEST_F(ValueTest, AMutableIteratorGoesOnAfterWhatItRemoved)
{
    IKZMutableList* list = IKZMutableList::Create()->Add("a"_kz)->Add("b"_kz);
    IKZMutableIterator* iterator = list->MutableIterator();
    EXPECT_THROWS(iterator->Remove(), KZIllegalState, "current_ == 0");
    iterator->Next();
    // "b" moves into the place of "a", so the iterator has to step back or it would miss "b".
    iterator->Remove();
    EXPECT_THAT(Texts(iterator), ElementsAre("b"));
    EXPECT_EQ(list->Count(), 1);
}

TEST_F(ValueTest, MapOrderFollowsTheHashesAndTheNewestEntryLeadsItsBucket)
{
    IKZMutableMap* map = IKZMutableMap::Create();
    for (const int key : {0, 1, 2, 3, -3})
        map->Add(Number(key), "x"_kz);
    // 3 and -3 share a bucket, and -3 comes first because it was added later.
    EXPECT_THAT(Texts(map->KeyIterator()), ElementsAre("0", "-3", "3", "2", "1"));

    // The seventh entry doubles the table first, which turns every chain round.
    map->Add(Number(-1), "x"_kz);
    EXPECT_THAT(Texts(map->KeyIterator()), ElementsAre("0", "-3", "3", "2", "-1", "1"));
    map->Add(Number(-2), "x"_kz);
    // 3 now precedes -3 and 1 precedes -1, while -2, added after the doubling, leads 2.
    EXPECT_THAT(Texts(map->KeyIterator()), ElementsAre("0", "3", "-3", "1", "-1", "-2", "2"));
}

TEST_F(ValueTest, ALargeMapKeepsApartStringsOfOneHash)
{
    // The keys differ only in the digits in the middle, which the hash does not take in, so
    // lookups must compare the texts.
    const auto key = [](int number) { return IKZString::Format("/same/start/%03d/same/end", number); };
    IKZMutableMap* map = IKZMutableMap::Create()->Add(Number(7), "number"_kz);
    for (int number = 0; number < 200; ++number)
        map->Add(key(number), Number(number));
    map->Add(key(1), Number(-1))->Put(key(2), Number(-2))->Remove(key(3));

    // One number and 200 strings make 201. Add and Put meet existing keys and add no pair, and
    // Remove takes one away.
    EXPECT_EQ(map->Count(), 200);
    EXPECT_EQ(Text(map->Get(key(1))), "1");
    EXPECT_EQ(Text(map->Get(key(2))), "-2");
    EXPECT_EQ(map->Get(key(3)), nullptr);
    EXPECT_EQ(Text(map->Get("/same/start/199/same/end"_kz)), "199");
    EXPECT_EQ(Text(map->Get(Number(7))), "number");
    EXPECT_EQ(map->Clear()->Get(key(1)), nullptr);
}

TEST_F(ValueTest, MapsFreezeTheirKeysAndTellAddFromReplace)
{
    IKZMutableString* key = IKZMutableString::Create("a"_kz);
    // The second Add finds "a" and changes nothing, and Replace ignores the absent "b".
    IKZMutableMap* map = IKZMutableMap::Create()->Add(key, Number(1))->Add(key, Number(2))->Replace("b"_kz, Number(3));
    // The map keeps the text the key had when it was added, so this edit must not reach it.
    key->Set("c"_kz);
    EXPECT_THAT(Text(map), EndsWith(" { count = 1, pairs = (\n\ta = 1\n) }"));

    map->Put("a"_kz, Number(40))->Put(key, Number(5));
    // Stores the value that is already there, which must not be released before it is kept again.
    map->Put("a"_kz, map->Get("a"_kz));
    // A pair with a null value counts as no pair, so "d" does not make the maps differ.
    EXPECT_TRUE(map->Copy()->Equals(IKZMap::Create({"c"_kz, Number(5), "a"_kz, Number(40), "d"_kz, nullptr})));
    EXPECT_THAT(Texts(map->Remove("a"_kz)->Remove("z"_kz)->ValueIterator()), ElementsAre("5"));
    EXPECT_FALSE(map->Clear()->ContainsValue(Number(5)));
    EXPECT_THROWS(map->EntryIterator()->Next(), KZIllegalState, "Iterator at end");
}

TEST_F(ValueTest, RemovingFromASetLosesNoOtherMember)
{
    IKZMutableSet* set = IKZMutableSet::Create();
    constexpr int kCount = 100;
    for (int i = 0; i < kCount; ++i)
        set->Add(Number(i * i));
    for (int gone = 0; gone < kCount; ++gone) {
        ASSERT_TRUE(set->Remove(Number(gone * gone)));
        ASSERT_FALSE(set->Remove(Number(gone * gone)));
        // A removed member may lie on the search path to others, so all that remain are looked up
        // after each removal.
        for (int i = gone + 1; i < kCount; ++i)
            ASSERT_TRUE(set->Contains(Number(i * i))) << i << " after " << gone;
    }
}

TEST_F(ValueTest, SetsKeepOneOfEachInSlotOrder)
{
    IKZMutableSet* set = IKZMutableSet::Create();
    IKZType* first = set->Add(Number(16));
    for (const int member : {17, 1, -1})
        set->Add(Number(member));
    // Add returns the member already present, while Put stores the new, equal object in its place.
    EXPECT_EQ(set->Add(Number(16)), first);
    EXPECT_NE(set->Put(Number(16)), first);
    EXPECT_EQ(set->Replace(Number(99)), nullptr);
    EXPECT_THAT(Texts(set->Iterator()), ElementsAre("1", "-1", "17", "16"));

    EXPECT_TRUE(set->Remove(Number(1)));
    EXPECT_TRUE(set->Contains(Number(-1)));
    EXPECT_TRUE(set->Remove(Number(17)));
    const KZRef fullCopy = set->Copy();
    EXPECT_TRUE(set->Equals(fullCopy));
    EXPECT_FALSE(KZDynamicCast<IKZSet>(fullCopy)->Contains(Number(1)));

    for (int member = 0; member < 1000; ++member)
        set->Add(Number(member));
    // The set held 16 and -1. Adding 0 to 999 meets 16 again, so 1000 + 1 members remain.
    EXPECT_EQ(IKZList::Create(set)->Count(), 1001);
}

TEST_F(ValueTest, ASetWhoseFreeSlotsAreAllTombstonesGoesOnWorking)
{
    IKZMutableSet* set = IKZMutableSet::Create();
    for (int member = 0; member < 20000; ++member) {
        set->Add(Number(member));
        // From 20 on, each addition removes the member added 20 steps before. Few members remain
        // while used slots pile up, and a search that stops only at a never-used slot would not
        // end.
        ASSERT_TRUE(member < 20 || set->Remove(Number(member - 20)));
    }
    EXPECT_EQ(set->Count(), 20);
}

TEST_F(ValueTest, NumbersCompareByValue)
{
    // Compares pointers: negative zero yields the same shared object as the integer 0.
    EXPECT_EQ(IKZNumber::Create(-0.0), Number(0));
    EXPECT_TRUE(Number(3)->Equals(IKZNumber::Create(3.0)));
    // Unlike with ==, NaN equals itself here.
    EXPECT_TRUE(IKZNumber::Create(std::nan(""))->Equals(IKZNumber::Create(std::nan(""))));
    IKZNumber* big = IKZNumber::Create(int64_t{0x100000001});
    // The low 32 bits are 1, yet the number must not equal 1, nor -1, whose hash it shares.
    EXPECT_TRUE(big->IsLong() && big->Hash() == Number(-1)->Hash() && !big->Equals(Number(1)));
    EXPECT_FALSE(Number(INT32_MIN)->IsLong());
    EXPECT_EQ(IKZNumber::Create(-2.5)->Hash(), 2u + 2147483647u);
    EXPECT_EQ(IKZNumber::Create(-2.5)->IntValue(), -2);
    // A value out of range is held at the limit instead of overflowing.
    EXPECT_EQ(IKZNumber::Create(1e300)->LongValue(), INT64_MAX);
}

TEST_F(ValueTest, DataAndDatesDescribeThemselves)
{
    EXPECT_THAT(Text(CountingBytes(3)), EndsWith(" { length = 3, bytes = 0x010203}"));
    // Long data shows its first 16 and last 8 bytes, so of 25 only 0x11 is left out.
    EXPECT_THAT(Text(CountingBytes(25)), EndsWith("0x0102030405060708090a0b0c0d0e0f10 ... 1213141516171819}"));
    EXPECT_EQ(CountingBytes(3)->Hash(), 0x123u);
    // Each byte shifts the hash by four bits. Bits that reach the top four are folded back and
    // cleared: 0x12345678 loses its leading 1, and 0x78 ^ 0x10 gives 0x68.
    EXPECT_EQ(CountingBytes(8)->Hash(), 0x02345668u);
    EXPECT_THROWS(IKZData::CreateFromBuffer(IKZData::Buffer(2), 3), KZOutOfRange, "Index out of bounds 3  [0:3]");

    // -1062.5 milliseconds become -1063; plain truncation would give -1062.
    EXPECT_EQ(IKZDate::Create(-1.0625)->Milliseconds(), -1063);
    EXPECT_TRUE(IKZDate::Create(2)->IsAfter(IKZDate::Create(1.5)));
    // This is 20 July at midnight UTC. The pattern leaves day and hour open because they depend on
    // the time zone, but the month does not.
    EXPECT_THAT(Text(IKZDate::Create(200 * 86400)), testing::MatchesRegex("... Jul .. ..:..:.. 1970"));
}

} // namespace
} // namespace kzfoundation::tests
