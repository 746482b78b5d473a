/*
 * Reads the moduleinfo.json inside the VST3 bundle and makes it strict JSON before parsing. It
 * then checks the top-level name, version and vendor, and then each of the three class entries in
 * file order: category, naming, SDK version, flags and, where expected, the exact sub-category
 * list.
 */
#include "PluginHost.h"

#include <gtest/gtest.h>

#include <regex>

namespace
{
// The VST3 SDK writes moduleinfo.json in its relaxed form, with trailing commas
// that a strict JSON reader rejects.
juce::var readModuleInfo()
{
    const auto file = pluginHost::bundle().getChildFile ("Contents/Resources/moduleinfo.json");
    const auto relaxed = file.loadFileAsString().toStdString();
    // Drops a comma that is followed only by whitespace and a closing bracket or brace, keeping
    // the whitespace and the bracket, so "[1,\n]" becomes "[1\n]".
    const auto strict = std::regex_replace (relaxed, std::regex (R"(,(\s*[\]}]))"), "$1");
    return juce::JSON::parse (juce::String (strict));
}

struct ExpectedClass
{
    const char* category;
    int flags;
    bool hasSubCategories;
};
} // namespace

TEST (ModuleInfo, NamesTheVendorVersionAndThreeZelbrinClasses)
{
    const auto info = readModuleInfo();
    ASSERT_TRUE (info.isObject());
    EXPECT_EQ (info["Name"].toString(), "Zelbrin");
    EXPECT_EQ (info["Version"].toString(), ZELBRIN_EXPECTED_VERSION);
    EXPECT_EQ (info["Factory Info"]["Vendor"].toString(), "Hollowmere");

    // Entries are matched by index, so the classes must appear in the file in this order.
    const ExpectedClass expected[] = { { "Audio Module Class", 2, true },
                                       { "Component Controller Class", 2, true },
                                       { "Plugin Compatibility Class", 0, false } };

    const auto* classes = info["Classes"].getArray();
    ASSERT_NE (classes, nullptr);
    ASSERT_EQ (classes->size(), 3);

    for (int i = 0; i < 3; ++i)
    {
        const auto& c = classes->getReference (i);
        SCOPED_TRACE (expected[i].category);
        EXPECT_EQ (c["Category"].toString(), expected[i].category);
        EXPECT_EQ (c["Name"].toString(), "Zelbrin");
        EXPECT_EQ (c["Vendor"].toString(), "Hollowmere");
        EXPECT_EQ (c["Version"].toString(), ZELBRIN_EXPECTED_VERSION);
        EXPECT_EQ (c["SDKVersion"].toString(), "VST 3.7.12");
        EXPECT_EQ ((int) c["Class Flags"], expected[i].flags);

        if (expected[i].hasSubCategories)
        {
            const auto* sub = c["Sub Categories"].getArray();
            // A failed assertion here returns from the whole test, skipping any later classes.
            ASSERT_NE (sub, nullptr);
            juce::StringArray subCategories;
            for (const auto& entry : *sub)
                subCategories.add (entry.toString());
            // Joining with a bar checks order and count together, since an extra or reordered
            // entry changes the string.
            EXPECT_EQ (subCategories.joinIntoString ("|"), "Instrument|Synth");
        }
        else
        {
            EXPECT_TRUE (c["Sub Categories"].isVoid());
        }
    }
}
