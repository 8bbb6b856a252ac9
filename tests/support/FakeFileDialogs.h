#pragma once

// File dialogs for tests: each dialog takes the next queued answer at once
// (a file, or a default juce::File for a cancel); with no answer queued it
// stays open until complete() is called, so tests can see the busy state.
// An answer that fails (a save whose write failed) is recorded as the
// message the user would see, and the dialog takes the next answer.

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
        auto answer = std::move (pending);
        pending = nullptr;
        if (answer)
            take (answer, chosen);
    }

    /** Every dialog shown, in order, with what it was asked. */
    juce::Array<Request> shown;
    /** What the user was told of each failed answer, in order. */
    juce::StringArray messages;

protected:
    void launch (const Request& request, Answer answer) override
    {
        shown.add (request);
        next (answer);
    }

private:
    void next (const Answer& answer)
    {
        if (answers.empty())
        {
            pending = answer;
            return;
        }

        const auto chosen = answers.front();
        answers.pop_front();
        take (answer, chosen);
    }

    void take (const Answer& answer, const juce::File& chosen)
    {
        const auto result = answer (chosen);
        if (result.failed())
        {
            messages.add (result.getErrorMessage());
            next (answer);
        }
    }

    std::deque<juce::File> answers;
    Answer pending;
};
