#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

/** The one reader for every XML document the plug-in takes from outside: the
    host's chunks, the settings file, preset, bank and map files. A host, a
    project or a file someone sends may be hostile, so the reader works in one
    linear pass without recursion and refuses what none of our formats holds:
    document type declarations (and with them every entity but the five
    predefined ones), nesting or element counts beyond the limits below,
    broken UTF-8. Characters XML forbids in a value (controls, U+FFFE/U+FFFF,
    character references to surrogates or beyond U+10FFFF) read as U+FFFD, so
    whatever loads can be written again as valid XML.

    Otherwise it reads what the toolkit's parser reads: tags and attribute
    names of its identifier characters, either quote, the predefined entities
    in any case, text pieces holding more than white space; content after the
    root element is ignored. Any thread; allocates. */
namespace DocumentReader
{
/** Refused unread beyond this; our largest document, a full plug-in state, is below 1 MB. */
constexpr size_t maximumBytes = 16 * 1024 * 1024;
/** Our deepest document (state, presets state, bank, group, preset, param) has six levels. */
constexpr int maximumDepth = 256;
/** Elements, attributes and text pieces together; a full plug-in state has about 9,000.
    Bounds the memory a small hostile document can claim (some 100 bytes each). */
constexpr int maximumNodes = 200000;
/** Our elements carry at most three. */
constexpr int maximumAttributesPerElement = 64;

/** Parses a document held in memory: UTF-8 (a byte-order mark is skipped;
    UTF-16 with its mark is converted first), ending at the first zero byte or
    after numBytes. Null when refused or not well-formed. */
std::unique_ptr<juce::XmlElement> parse (const void* data, size_t numBytes);

/** The same for a text already in memory. */
std::unique_ptr<juce::XmlElement> parse (const juce::String& text);

enum class FileStatus
{
    parsed,  // element holds the document
    missing, // nothing exists at the path
    refused  // exists, but is no regular file, too large, unreadable or not a document
};

struct FileResult
{
    FileStatus status = FileStatus::missing;
    std::unique_ptr<juce::XmlElement> element;
};

/** Reads and parses a file. Only regular files of at most maximumBytes are
    read (links are followed); FIFOs and devices are refused without waiting
    on them. */
FileResult readFile (const juce::File& file);

/** Whether XML 1.0 allows the character in a document. */
bool isXmlCharacter (juce::juce_wchar character) noexcept;

/** Whether text holds a character XML 1.0 forbids. */
bool hasNonXmlCharacters (const juce::String& text) noexcept;

/** The text with each character XML 1.0 forbids replaced by U+FFFD, as the
    reader reads it. */
juce::String withOnlyXmlCharacters (const juce::String& text);
} // namespace DocumentReader
