#include "HalvenorEditor.h"

HalvenorEditor::HalvenorEditor (CorvessaEffect* plugin)
    : CorvessaEffectEditor (plugin)
{
}

HalvenorEditor::~HalvenorEditor() = default;
