/*
 * Builds the three class controls, restores them from the settings file and turns their state into
 * query options. Each change is saved first, and one that affects a search is then announced with
 * Changed. Offer only enables or disables the controls: their ticks and class stay as they were,
 * and AddTo passes over what is disabled.
 */
#include "finder/class_controls.h"

#include <QHBoxLayout>
#include <exception>

namespace quorvel::finder {

TClassControls::TClassControls(std::string settingsPath, QWidget* parent)
    : QWidget(parent), settingsPath_(std::move(settingsPath)) {
  CommonBox = new QCheckBox(QStringLiteral("Common words only, up to class"));
  CommonBox->setAccessibleName(QStringLiteral("Common words only"));
  CommonClass = new QSpinBox;
  CommonClass->setRange(kCommonestClass, kRarestClass);
  CommonClass->setAccessibleName(QStringLiteral("Commonest class kept"));
  CommonClass->setToolTip(QStringLiteral("1 keeps the everyday words alone, 8 keeps every word"));
  RankedBox = new QCheckBox(QStringLiteral("Common words first"));
  RankedBox->setAccessibleName(QStringLiteral("Common words first"));

  // Restored before the signals are connected, so that loading neither writes the file again nor
  // emits Changed.
  const TFinderSettings settings = TFinderSettings::Load(settingsPath_);
  CommonBox->setChecked(settings.common);
  CommonClass->setValue(settings.commonClass);
  RankedBox->setChecked(settings.ranked);

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(CommonBox);
  row->addWidget(CommonClass);
  row->addWidget(RankedBox);
  row->addStretch(1);

  connect(CommonBox, &QCheckBox::toggled, this, [this] {
    Save();
    emit Changed();
  });
  connect(CommonClass, &QSpinBox::valueChanged, this, [this] {
    Save();
    // With the box unticked the class has no effect on a search, so it is saved but not announced.
    if (CommonBox->isChecked()) emit Changed();
  });
  connect(RankedBox, &QCheckBox::toggled, this, [this] {
    Save();
    emit Changed();
  });
}

void TClassControls::Offer(bool classes) {
  const QString none = QStringLiteral("These words carry no classes");
  CommonBox->setEnabled(classes);
  CommonClass->setEnabled(classes);
  RankedBox->setEnabled(classes);
  CommonBox->setToolTip(classes ? QStringLiteral("Only words of this class or a commoner one")
                                : none);
  RankedBox->setToolTip(classes ? QStringLiteral("List the answers by class, commonest first")
                                : none);
}

void TClassControls::AddTo(TFinderQuery& query) const {
  // A tick restored from the settings must not filter a list without classes, so being enabled
  // counts as well. A control that is off adds no key at all.
  if (CommonBox->isEnabled() && CommonBox->isChecked()) {
    query.options["common"] = std::to_string(CommonClass->value());
  }
  if (RankedBox->isEnabled() && RankedBox->isChecked()) {
    query.options.insert_or_assign("ranked", std::string(1, '1'));
  }
}

TFinderSettings TClassControls::Settings() const {
  return {CommonBox->isChecked(), static_cast<TWordClass>(CommonClass->value()),
          RankedBox->isChecked()};
}

void TClassControls::Save() {
  if (settingsPath_.empty()) return;
  // A failed write is only reported: the controls keep their state, and Changed still follows
  // where it is due.
  try {
    Settings().Save(settingsPath_);
  } catch (const std::exception& error) {
    emit NotSaved(QString::fromLocal8Bit(error.what()));
  }
}

}  // namespace quorvel::finder
