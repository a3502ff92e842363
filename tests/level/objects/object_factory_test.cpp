// The level-object factory: dispatch by class code, the plain-entity
// fallback for unknown codes, names cut to 19 characters.

#include <gtest/gtest.h>

#include <string>

#include "tests/level/test_level_objects.h"

namespace {

// Stand-ins for the classes that come later; each records the code it got.
uint32_t lastCode = 0;

// Tests CLevelObj::Create, which looks up a maker function registered for a class code and calls
// it. Makers registered here record the code they got in lastCode and build a TestLeaf with a
// given type and name. Registration returns the previous maker, null removes one, and
// ResetLevelObjClasses restores the built-in table, groups included. Codes with no maker fall back
// to the entity maker and are renamed, or give null when no entity maker exists.
CLevelObj* MakeStandIn(uint32_t code, uint32_t type, const char* name) {
    lastCode = code;
    auto* leaf = new TestLeaf(type);
    leaf->SetName(name);
    return leaf;
}
CLevelObj* MakeEntity(uint32_t code) {
    return MakeStandIn(code, OBJ_ENTITY, "Entity");
}
CLevelObj* MakeLight(uint32_t code) {
    return MakeStandIn(code, OBJ_LIGHT, "light");
}
// The type is the received code itself, which shows which exact code reached the model maker.
CLevelObj* MakeModel(uint32_t code) {
    return MakeStandIn(code, code, "_mdl_000");
}
CLevelObj* MakeBlock(uint32_t code) {
    return MakeStandIn(code, OBJ_BLOCK, "Block");
}
CLevelObj* MakeLongName(uint32_t code) {
    return MakeStandIn(code, OBJ_PATH, "path_0123456789abcdefghij");
}
// Lets a test see that Create passes on a maker's null result.
CLevelObj* MakeNothing(uint32_t) {
    return nullptr;
}

class ObjectFactory : public LevelStateTest {
protected:
    // Registration changes the global table; the other tests below call this first, so each starts
    // with the same makers.
    void RegisterStandIns() {
        RegisterLevelObjClass(OBJ_ENTITY, MakeEntity);
        RegisterLevelObjClass(OBJ_LIGHT, MakeLight);
        RegisterLevelObjClass(OBJ_MODEL, MakeModel);
        RegisterLevelObjClass(OBJ_BLOCK, MakeBlock);
        RegisterLevelObjClass(OBJ_PATH, MakeLongName);
    }
};

TEST_F(ObjectFactory, GroupsAreBuiltIn) {
    CLevelObj* object = CLevelObj::Create(OBJ_GROUP);
    ASSERT_NE(object, nullptr);
    EXPECT_NE(dynamic_cast<CGroupObj*>(object), nullptr);
    EXPECT_EQ(object->type, OBJ_GROUP);
    EXPECT_STREQ(object->name, "Group");
    EXPECT_EQ(object->parent, nullptr);
    EXPECT_EQ(object->index, -1);
    delete object;
}

TEST_F(ObjectFactory, DispatchesByClassCode) {
    RegisterStandIns();
    struct Case {
        uint32_t code;
        uint32_t expectedType;
        uint32_t passedCode;
        const char* name;
    };
    // Each row is the code asked for, the type and name expected, and the code the maker should
    // receive. 0x80880 and 0x80840 reach the model maker, and 0x100007 reaches the block maker. A
    // passed code of 0 marks the built-in group, whose maker never sets lastCode.
    const Case cases[] = {
        {0x80000, OBJ_ENTITY, 0x80000, "Entity"}, {0x80400, OBJ_LIGHT, 0x80400, "light"},
        {0x80880, 0x80880, 0x80880, "_mdl_000"},  {0x80840, 0x80840, 0x80840, "_mdl_000"},
        {0x100000, OBJ_BLOCK, 0x100000, "Block"}, {0x100007, OBJ_BLOCK, 0x100007, "Block"},
        {0x20000, OBJ_GROUP, 0, "Group"},
    };
    for (const Case& c : cases) {
        lastCode = 0;
        CLevelObj* object = CLevelObj::Create(c.code);
        ASSERT_NE(object, nullptr) << std::hex << c.code;
        EXPECT_EQ(object->type, c.expectedType) << std::hex << c.code;
        EXPECT_STREQ(object->name, c.name);
        // The check runs only when a registered maker is expected to write lastCode.
        if (c.passedCode) {
            EXPECT_EQ(lastCode, c.passedCode) << std::hex << c.code;
        }
        delete object;
    }
}

TEST_F(ObjectFactory, UnknownCodesGiveAnUndefEntity) {
    RegisterStandIns();
    // The root too: it is made by the tree state, never by the factory.
    for (uint32_t code : {0x10000u, 0x80100u, 0x82000u, 0x200000u, 0x30000u, 0u, 0xFFFFFF00u}) {
        // The planted value proves the fallback really called the entity maker with OBJ_ENTITY,
        // not the unknown code.
        lastCode = 0xDEAD;
        CLevelObj* object = CLevelObj::Create(code);
        ASSERT_NE(object, nullptr) << std::hex << code;
        EXPECT_EQ(object->type, OBJ_ENTITY) << std::hex << code;
        EXPECT_EQ(lastCode, OBJ_ENTITY);
        // The fallback renames the object to "undef" after the maker has named it "Entity".
        EXPECT_STREQ(object->name, "undef");
        EXPECT_EQ(dynamic_cast<CGroupObj*>(object), nullptr);
        delete object;
    }
}

TEST_F(ObjectFactory, WithoutAnEntityClassUnknownCodesGiveNothing) {
    // With the entity maker removed, an unknown code has nowhere to go and Create returns null.
    // Removing the light maker makes OBJ_LIGHT give null as well, without falling back to a group.
    RegisterLevelObjClass(OBJ_ENTITY, nullptr);
    RegisterLevelObjClass(OBJ_LIGHT, nullptr);
    EXPECT_EQ(CLevelObj::Create(0x10000), nullptr);
    EXPECT_EQ(CLevelObj::Create(OBJ_LIGHT), nullptr);
}

TEST_F(ObjectFactory, AFailedMakerGivesNull) {
    RegisterStandIns();
    // A maker that returns null makes Create return null as well.
    RegisterLevelObjClass(OBJ_SOUND, MakeNothing);
    EXPECT_EQ(CLevelObj::Create(OBJ_SOUND), nullptr);
}

TEST_F(ObjectFactory, NamesAreCutTo19Characters) {
    RegisterStandIns();
    // The maker asks for a 25-character name, and only the first 19 are kept.
    CLevelObj* object = CLevelObj::Create(OBJ_PATH);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(std::string(object->name), "path_0123456789abcd");
    EXPECT_EQ(std::string(object->name).size(), 19u);
    delete object;
}

TEST_F(ObjectFactory, RegistrationReplacesRemovesAndResets) {
    const LevelObjMaker builtin = FindLevelObjClass(OBJ_BLOCK);
    EXPECT_NE(builtin, nullptr);
    // Each registration returns the maker it replaced, starting with the built-in block maker.
    EXPECT_EQ(RegisterLevelObjClass(OBJ_BLOCK, MakeBlock), builtin);
    EXPECT_EQ(FindLevelObjClass(OBJ_BLOCK), MakeBlock);
    EXPECT_EQ(RegisterLevelObjClass(OBJ_BLOCK, MakeEntity), MakeBlock);
    // Registering null removes the entry and returns the last maker, MakeEntity.
    EXPECT_EQ(RegisterLevelObjClass(OBJ_BLOCK, nullptr), MakeEntity);
    EXPECT_EQ(FindLevelObjClass(OBJ_BLOCK), nullptr);

    RegisterLevelObjClass(OBJ_GROUP, MakeBlock);
    // The reset restores the built-in group maker even after MakeBlock took its code.
    ResetLevelObjClasses();
    CLevelObj* group = CLevelObj::Create(OBJ_GROUP);
    EXPECT_NE(dynamic_cast<CGroupObj*>(group), nullptr);
    delete group;
}

}  // namespace
