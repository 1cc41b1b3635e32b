#pragma once
// The owner's name, sex and birth date while the program runs: one copy that
// the main window's owner row and the window "公司五行平衡取名法" both show and
// edit, so the last edit wins whichever window made it.

#include <QObject>

#include "shell/OwnerInputs.h"

namespace corvane {

class SettingsStore;

class OwnerInputState : public QObject {
    Q_OBJECT
public:
    // Starts from the settings, where save() writes; they must outlive this object.
    explicit OwnerInputState(SettingsStore& settings, QObject* parent = nullptr);

    const OwnerInputs& inputs() const { return m_inputs; }
    // Takes an edit; `changed` follows when anything differs.
    void update(const OwnerInputs& inputs);
    // Writes the inputs to the settings file (one write).
    void save() const;

signals:
    void changed();

private:
    SettingsStore& m_settings;
    OwnerInputs m_inputs;
};

}  // namespace corvane
