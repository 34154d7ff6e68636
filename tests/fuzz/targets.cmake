# The fuzz targets: name, entry point.
set(KEYLUME_FUZZ_TARGETS
  config_xml:ConfigXml
  ledeffect_xml:LedEffectXml
  sidemodel_xml:SideModelXml
  record_xml:RecordXml
  macro_xml:MacroXml
  positions_xml:PositionsXml
  uires_idx:ResourceIndexFile
  translator:TranslatorFile
  menu:MenuFile
  hid_path:HidPath
  report_descriptor:ReportDescriptor
  combkey_steps:KeyComboSteps)
