// ************************************************************************ //
// Generated with ZovideDize WSDL Importer
// https://tessel-importer.org
// WSDL Address     :messages.xsd
// Date Time        :1970-01-01 00:00:00
// Importer Version :1.01.118
// ************************************************************************ //
unit messages;

interface
uses
  vtSOAPClient, vtNullable, vtAttribute;

type
  SessionResponse = class;
  Status = class;
  wsRoleListField = class;
  RecordRef = class;

  SessionResponse = class
    [XmlElementAttribute('status',False,sfQualified,'urn:core')]
    status: Status;
    userId: RecordRef;
    [XmlElementAttribute('wsRoleList',False,sfQualified,'urn:core')]
    wsRoleList: wsRoleListField;
    [XmlElementAttribute('count',True,sfQualified,'urn:core')]
    count: Nullable<Integer>;
    [XmlElementAttribute('entry')]
    entry: array of RecordRef;
    token: string;
    destructor Destroy; override;
  end;

  Status = class
    [XmlElementAttribute('code',False,sfQualified,'urn:core')]
    code: integer;
    [XmlAttributeAttribute('isSuccess')]
    isSuccess: Boolean;
  end;

  wsRoleListField = class
    [XmlElementAttribute('role')]
    role: array of string;
    destructor Destroy; override;
  end;

  RecordRef = class
    [XmlAttributeAttribute('internalId')]
    internalId: string;
  end;




implementation

uses SysUtils;

{ SessionResponse }
destructor SessionResponse.Destroy;
var
  I: Integer;
begin
  FreeAndNil(status);
  FreeAndNil(userId);
  FreeAndNil(wsRoleList);
  for I:= 0 to High(entry) do entry[I].Free; 
  SetLength(entry,0);
  inherited;
end;

{ wsRoleListField }
destructor wsRoleListField.Destroy;
begin
  SetLength(role,0);
  inherited;
end;


end.
