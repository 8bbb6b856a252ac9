#include "HalvenorEditor.h"

#include "CorvessaEffect.h"

HalvenorEditor::HalvenorEditor (CorvessaEffect* plugin)
    : BasePluginEditor (plugin)
{
}

HalvenorEditor::~HalvenorEditor() = default;
