// Reads and edits the saved state that the standalone application keeps in its
// settings file: the "filterState" entry, base-64 text of the length-prefixed
// "GorvishState" block.
//
//   ZelbrinSettingsTool check <settings file> [id=value ...]
//       exits with 0 when the entry decodes to a valid block of 96 parameters
//       and every named parameter holds the given value
//   ZelbrinSettingsTool set <settings file> id=value ...
//       rewrites those parameter values inside the saved block

#include <juce_data_structures/juce_data_structures.h>

#include <cmath>
#include <iostream>
#include <map>
#include <memory>

namespace
{
// The first four bytes of a saved block, read little-endian, must equal this value, and
// makeStateBlock writes it back the same way.
constexpr juce::uint32 xmlBlockMagic = 0x21324356;
// A decoded state passes only with exactly this many distinct PARAM ids.
constexpr int parameterCount = 96;

// Every error path throws this, and main prints the message and exits with 1.
struct Failure
{
    juce::String message;
};

juce::PropertiesFile openSettings (const juce::File& file)
{
    if (!file.existsAsFile())
        throw Failure{ "no settings file at " + file.getFullPathName() };

    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    // A negative delay turns off automatic saving, so nothing is written until set calls
    // saveIfNeeded, and check never writes.
    options.millisecondsBeforeSaving = -1;
    return juce::PropertiesFile (file, options);
}

/** The state block: magic number, XML length, the XML text and a terminating zero. */
std::unique_ptr<juce::XmlElement> parseStateBlock (const juce::MemoryBlock& block)
{
    const auto* bytes = static_cast<const char*> (block.getData());

    // Nine bytes is the smallest block: magic, length and the terminating zero around empty text.
    // Checking this first keeps both integer reads in bounds.
    if (block.getSize() < 9 || juce::ByteOrder::littleEndianInt (bytes) != xmlBlockMagic)
        throw Failure{ "the saved state is not an XML block" };

    const auto length = (size_t) juce::ByteOrder::littleEndianInt (bytes + 4);

    // The size must be exact. For example, a length of 100 needs 109 bytes with byte 108 zero, so
    // any trailing or missing bytes are rejected.
    if (block.getSize() != 8 + length + 1 || bytes[8 + length] != 0)
        throw Failure{ "the saved state's length prefix does not match its size" };

    auto xml = juce::parseXML (juce::String::fromUTF8 (bytes + 8, (int) length));

    if (xml == nullptr || !xml->hasTagName ("GorvishState"))
        throw Failure{ "the saved state is not a GorvishState document" };

    return xml;
}

juce::MemoryBlock makeStateBlock (const juce::XmlElement& xml)
{
    // Single-line text and a length counted in UTF-8 bytes, not characters, keep the prefix equal
    // to what parseStateBlock reads back.
    const auto text = xml.toString (juce::XmlElement::TextFormat().singleLine());
    const auto length = (juce::uint32) text.getNumBytesAsUTF8();

    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    // OutputStream writes integers little-endian, matching the reads in parseStateBlock.
    out.writeInt ((int) xmlBlockMagic);
    out.writeInt ((int) length);
    out.write (text.toRawUTF8(), length);
    out.writeByte (0);
    // Flushing trims the block to the bytes actually written; any spare capacity left in it would
    // fail the exact-size check on the next read.
    out.flush();
    return block;
}

std::unique_ptr<juce::XmlElement> readState (juce::PropertiesFile& settings)
{
    if (!settings.containsKey ("filterState"))
        throw Failure{ "the settings file has no filterState entry" };

    juce::MemoryBlock block;

    if (!block.fromBase64Encoding (settings.getValue ("filterState")))
        throw Failure{ "filterState is not base-64 text" };

    return parseStateBlock (block);
}

/** Every PARAM element by id, after checking that there is one per parameter. */
std::map<juce::String, juce::XmlElement*> parametersOf (juce::XmlElement& state)
{
    std::map<juce::String, juce::XmlElement*> parameters;

    // Children with other tags are ignored, and only PARAM elements count toward the total.
    for (auto* param : state.getChildWithTagNameIterator ("PARAM"))
    {
        const auto id = param->getStringAttribute ("id");

        if (id.isEmpty() || !param->hasAttribute ("value"))
            throw Failure{ "a PARAM element lacks its id or value" };

        // emplace leaves the map unchanged and reports false when the id is already present.
        if (!parameters.emplace (id, param).second)
            throw Failure{ "parameter " + id + " is stored twice" };
    }

    if ((int) parameters.size() != parameterCount)
        throw Failure{ "the state holds " + juce::String ((int) parameters.size()) + " parameters, not " +
                       juce::String (parameterCount) };

    return parameters;
}

std::map<juce::String, double> parseAssignments (int argc, char** argv, int first)
{
    std::map<juce::String, double> assignments;

    for (int i = first; i < argc; ++i)
    {
        const juce::String assignment (argv[i]);

        if (!assignment.containsChar ('='))
            throw Failure{ "expected id=value, got " + assignment };

        // Splits at the first '='. A repeated id keeps its last value, and text that is not a
        // number reads as 0.
        assignments[assignment.upToFirstOccurrenceOf ("=", false, false)] =
            assignment.fromFirstOccurrenceOf ("=", false, false).getDoubleValue();
    }

    return assignments;
}

void check (const juce::File& file, const std::map<juce::String, double>& expected)
{
    auto settings = openSettings (file);
    auto state = readState (settings);
    const auto parameters = parametersOf (*state);

    // With no assignments, check still validates the block and the parameter count.
    for (const auto& [id, value] : expected)
    {
        const auto found = parameters.find (id);

        if (found == parameters.end())
            throw Failure{ "no parameter " + id };

        const auto stored = found->second->getDoubleAttribute ("value");

        // Values within 1e-4 count as equal, so a stored 0.50003 passes for 0.5.
        if (std::abs (stored - value) > 1.0e-4)
            throw Failure{ id + " holds " + juce::String (stored) + ", expected " + juce::String (value) };
    }
}

void set (const juce::File& file, const std::map<juce::String, double>& values)
{
    auto settings = openSettings (file);
    auto state = readState (settings);
    const auto parameters = parametersOf (*state);

    for (const auto& [id, value] : values)
    {
        const auto found = parameters.find (id);

        if (found == parameters.end())
            throw Failure{ "no parameter " + id };

        // The map holds pointers into state, so this edits the parsed document directly.
        found->second->setAttribute ("value", value);
    }

    // The whole block is rebuilt from the edited XML, so its length prefix follows the new text.
    settings.setValue ("filterState", makeStateBlock (*state).toBase64Encoding());

    if (!settings.saveIfNeeded())
        throw Failure{ "could not write " + file.getFullPathName() };
}
} // namespace

int main (int argc, char** argv)
{
    const juce::String command (argc > 1 ? argv[1] : "");

    // Exit code 2 marks a usage error, kept apart from 1 for a failed check or edit.
    if (argc < 3 || (command != "check" && command != "set"))
    {
        std::cerr << "usage: ZelbrinSettingsTool check|set <settings file> [id=value ...]\n";
        return 2;
    }

    try
    {
        // A relative path resolves against the working directory, and an absolute one is used as
        // given.
        const juce::File file (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));
        const auto assignments = parseAssignments (argc, argv, 3);

        if (command == "check")
            check (file, assignments);
        else
            set (file, assignments);
    }
    catch (const Failure& failure)
    {
        std::cerr << "ZelbrinSettingsTool: " << failure.message << "\n";
        return 1;
    }

    return 0;
}
