{ Compile-check stub of the run-time unit vtAttribute (NOT the real unit).
  fpc 3.2.2 has no custom attributes; the compile check blanks every attribute line
  and removes the inline parameter prefixes [XmlFormAttribute(...)] and
  [XmlElementAttribute('xml-name')], so no attribute class is needed here. The
  unit only has to exist. }
unit vtAttribute;

interface

implementation

end.
