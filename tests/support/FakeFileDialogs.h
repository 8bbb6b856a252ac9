#pragma once

// File dialogs for tests: each dialog takes the next queued answer at once
// (a file, or a default juce::File for a cancel); with no answer queued it
// stays open until complete() is called, so tests can see the busy state.

#include "FileDialogs.h"

#include <deque>

class FakeFileDialogs : public FileDialogs
{
public:
    /** The next dialog chooses file. */
    void willChoose (const juce::File& file) { answers.push_back (file); }
    /** The next dialog is cancelled. */
    void willCancel() { answers.push_back (juce::File()); }

    /** Answers the dialog left open (no answer was queued). */
    void complete (const juce::File& chosen)
    {
        auto callback = std::move (pending);
        pending = nullptr;
        if (callback)
            callback (chosen);
    }

    /** Every dialog shown, in order, with what it was asked. */
    juce::Array<Request> shown;

protected:
    void launch (const Request& request, Callback finished) override
    {
        shown.add (request);

        if (answers.empty())
        {
            pending = std::move (finished);
            return;
        }

        const auto answer = answers.front();
        answers.pop_front();
        finished (answer);
    }

private:
    std::deque<juce::File> answers;
    Callback pending;
};
