// The finder's controls for the words' classes, which serve every mode:
// keeping to common words up to a class, and listing common words first.
// They are offered only when the words carry classes, and they keep their
// state in the finder's settings file from one run to the next.
#pragma once

#include <QCheckBox>
#include <QSpinBox>
#include <QWidget>
#include <string>

#include "finder/finder_query.h"
#include "finder/finder_settings.h"

namespace quorvel::finder {

class TClassControls final : public QWidget {
  Q_OBJECT

 public:
  // Starts from the settings of the file at `settingsPath` ("" keeps none).
  explicit TClassControls(std::string settingsPath, QWidget* parent = nullptr);

  QCheckBox* CommonBox;
  QSpinBox* CommonClass;
  QCheckBox* RankedBox;

  // Enables the controls when `classes`, the words carrying classes, and
  // says in their tips why they are off otherwise.
  void Offer(bool classes);
  // Adds what the enabled controls ask to `query`'s options.
  void AddTo(TFinderQuery& query) const;
  TFinderSettings Settings() const;

 signals:
  // A control changed what a search gives.
  void Changed();
  // The settings file could not be written; `error` says why.
  void NotSaved(const QString& error);

 private:
  void Save();

  std::string settingsPath_;
};

}  // namespace quorvel::finder
