{ A unit the compile check must reject: a first field named like a class
  modifier, with no attribute line before it. The check's own test expects
  failure; with the attribute line of the second class, it compiles. }
unit classmodifier;

interface
uses
  vtSOAPClient, vtNullable, vtAttribute;

type
  Item = class;
  Kept = class;

  Kept = class
    [XmlElementAttribute('Sealed')]
    Sealed: string;
  end;

  Item = class
    abstract: string;
  end;

implementation

end.
