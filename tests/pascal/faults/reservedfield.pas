{ A unit the compile check must reject: a field named by a reserved word, as
  the first identifier rules wrote it. The check's own test expects failure. }
unit reservedfield;

interface
uses
  vtSOAPClient, vtNullable, vtAttribute;

type
  Item = class;

  Item = class
    [XmlElementAttribute('End')]
    End: TDateTime;
  end;

implementation

end.
