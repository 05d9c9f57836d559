// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/dialogs.h"

#include <stdexcept>
#include <string>

namespace zlv {

// Finds the asker stored under the question's runtime type and passes it the untyped pointers, so
// question and answer must match that type.
void DialogTable::askQuestion(QWidget *parent, const std::type_info &type, const void *question, void *answer)
{
    const auto found = m_askers.find(std::type_index(type));
    if (found == m_askers.end())
        throw std::logic_error(std::string("no dialog answers ") + type.name());
    found->second(parent, question, answer);
}

} // namespace zlv
