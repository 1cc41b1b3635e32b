/*
 * Reads the owner inputs once at construction and emits changed only on a real difference; writing
 * them back is a separate step.
 */
#include "gui/OwnerInputState.h"

namespace corvane {

OwnerInputState::OwnerInputState(SettingsStore& settings, QObject* parent)
    : QObject(parent), m_settings(settings), m_inputs(readOwnerInputs(settings, localToday()))
{
}

void OwnerInputState::update(const OwnerInputs& inputs)
{
    if (inputs == m_inputs) return;
    m_inputs = inputs;
    emit changed();
}

void OwnerInputState::save() const { saveOwnerInputs(m_settings, m_inputs); }

}  // namespace corvane
