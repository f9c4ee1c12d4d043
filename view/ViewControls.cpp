/*
 * Copies the panel's check boxes and slider into a plain struct returned by value, so later clicks
 * cannot alter a snapshot already taken.
 */
#include "view/ViewControls.h"

#include <QCheckBox>
#include <QSlider>

#include "panel/Unit2.h"

namespace quelmar {

ViewControls ReadViewControls() {
  ViewControls v;
  const TfrmOptions* p = frmOptions;
  // The reads below dereference p; the defaults returned here have only PlaneXZ set, with Distance
  // 50.
  if (!p) return v;
  v.PlaneXY = p->CheckBox1->isChecked();
  v.PlaneYZ = p->CheckBox2->isChecked();
  v.PlaneXZ = p->CheckBox3->isChecked();
  v.AxisX = p->CheckBox4->isChecked();
  v.AxisY = p->CheckBox5->isChecked();
  v.AxisZ = p->CheckBox6->isChecked();
  v.Distance = p->TrackBar1->value();
  v.Rotate = p->CheckBox7->isChecked();
  v.Potentials = p->CheckBox8->isChecked();
  return v;
}

}  // namespace quelmar
