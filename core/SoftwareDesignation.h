#pragma once

#include <juce_core/juce_core.h>

/** The product's identity as the about window shows it. The processor base
    answers the name, module path, platform and build number; each product
    supplies the rest. Message thread. */
class SoftwareDesignation
{
public:
    virtual ~SoftwareDesignation() = default;

    virtual juce::String getProductName() const = 0;
    virtual juce::String getSubtitle() const = 0;
    virtual juce::String getVersion() const = 0;
    /** Address of the product's web page. */
    virtual juce::String getProductUrl() const = 0;
    /** Year the maker's notice line starts with. */
    virtual juce::String getYear() const = 0;
    virtual juce::String getModulePath() const = 0;
    virtual juce::String getBuildDate() const = 0;
    virtual juce::String getBuildNumber() const = 0;
    virtual juce::String getFormat() const = 0;
    virtual juce::String getPlatform() const = 0;
};
