/*
 * Keeps a process-wide list of living scripts: each adds itself on construction and removes itself
 * on destruction, and claimedByAny asks every one in turn.
 */
#include "support/ModalScript.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<const ModalScript*>& living()
{
    static std::vector<const ModalScript*> scripts;
    return scripts;
}

} // namespace

ModalScript::ModalScript()
{
    living().push_back(this);
}

ModalScript::~ModalScript()
{
    std::erase(living(), this);
}

bool ModalScript::claimedByAny(const QWidget& window)
{
    return std::ranges::any_of(
        living(), [&window](const ModalScript* script) { return script->claims(window); });
}
